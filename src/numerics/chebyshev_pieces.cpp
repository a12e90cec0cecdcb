/*
 * Represents a function on an interval as adaptively halved pieces of Chebyshev interpolants, then
 * answers point values, running integrals and quantiles from the stored coefficients. The
 * constructor runs fit on each stretch between cuts; fit samples, then splits or accepts,
 * appending accepted pieces from left to right. A second pass fills the running integrals and
 * totals. The lookups rely on that order: they binary-search the pieces and sum a series in t on
 * [-1, 1].
 */
#include "numerics/chebyshev_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <boost/math/tools/toms748_solve.hpp>

#include "numerics/bivariate_normal.h"
#include "numerics/domain_error.h"

namespace cmmn {

namespace {

constexpr int n = ChebyshevPieces::kPoints;
constexpr double kPi = 3.141592653589793;
// Halvings at most: a piece of 2^-30 of (-pi/2, pi/2) is far below any
// posterior's width.
constexpr int kDeepest = 30;

struct Nodes {
    std::array<double, n> t{};
    std::array<std::array<double, n>, n> T{};  // T[k][j] = T_k(t_j)
    Nodes()
    {
        for (int j = 0; j < n; ++j) {
            const double angle = kPi * (j + 0.5) / n;
            // The series gets only angles in [0, pi/2]; larger ones use cos(angle) = -cos(pi -
            // angle). The nodes descend from near 1 to near -1.
            t[j] = angle <= kPi / 2.0 ? seriesCos(angle) : -seriesCos(kPi - angle);
        }
        for (int j = 0; j < n; ++j) {
            T[0][j] = 1.0;
            T[1][j] = t[j];
            for (int k = 2; k < n; ++k)
                T[k][j] = 2.0 * t[j] * T[k - 1][j] - T[k - 2][j];
        }
    }
};

const Nodes& nodes()
{
    static const Nodes instance;
    return instance;
}

// Clenshaw's sum of c_k T_k(t) for k < count.
template <std::size_t N>
double clenshaw(const std::array<double, N>& c, double t)
{
    double b1 = 0.0;
    double b2 = 0.0;
    // Runs from k = N - 1 down to 1; c[0] enters only in the return, without the factor 2.
    for (std::size_t k = N; k-- > 1;) {
        const double b0 = 2.0 * t * b1 - b2 + c[k];
        b2 = b1;
        b1 = b0;
    }
    return t * b1 - b2 + c[0];
}

// The integral of T_k over [-1, 1].
double chebyshevIntegral(int k)
{
    return k % 2 != 0 ? 0.0 : 2.0 / (1.0 - static_cast<double>(k) * k);
}

}  // namespace

ChebyshevPieces::ChebyshevPieces(const Function& f, const std::array<Function, kWeights>& weights, double lo,
                                 double hi, const std::vector<double>& cuts, double tolerance, double narrowest)
{
    if (!(hi > lo))
        throw DomainError("cmmn::ChebyshevPieces", "hi", hi);  // not above lo
    double a = lo;
    for (double cut : cuts) {
        // Cuts that are repeated or outside the interval are skipped: on [0, 1], cuts {0, 0.5,
        // 0.5, 2} give [0, 0.5] and [0.5, 1].
        if (cut > a && cut < hi) {
            fit(f, weights, a, cut, tolerance, narrowest, 0);
            a = cut;
        }
    }
    fit(f, weights, a, hi, tolerance, narrowest, 0);
    double before = 0.0;
    for (Piece& p : pieces_) {
        p.before = before;
        before += p.mass[0];
        for (int c = 0; c < kWeights; ++c)
            totals_[c] += p.mass[c];
    }
}

namespace {

std::array<double, n> coefficients(const std::array<double, n>& v)
{
    const Nodes& nd = nodes();
    std::array<double, n> c{};
    for (int k = 0; k < n; ++k) {
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            s += v[j] * nd.T[k][j];
        // Over these nodes the squares of T_0 sum to n, those of each other T_k to n / 2, hence
        // the factor 2.
        c[k] = (k == 0 ? 1.0 : 2.0) * s / n;
    }
    return c;
}

double tail(const std::array<double, n>& c)
{
    // Three in a row, because an even or odd function has every other coefficient zero.
    return std::max({std::fabs(c[n - 1]), std::fabs(c[n - 2]), std::fabs(c[n - 3])});
}

double integralOf(const std::array<double, n>& c)
{
    double s = 0.0;
    for (int k = 0; k < n; ++k)
        s += c[k] * chebyshevIntegral(k);
    return s;
}

}  // namespace

void ChebyshevPieces::fit(const Function& f, const std::array<Function, kWeights>& weights, double a, double b,
                          double tolerance, double narrowest, int depth)
{
    const Nodes& nd = nodes();
    const double mid = (a + b) / 2.0;
    const double half = (b - a) / 2.0;
    std::array<double, n> v{};
    std::array<std::array<double, n>, kWeights> vw{};
    for (int j = 0; j < n; ++j) {
        const double x = mid + half * nd.t[j];
        v[j] = f(x);
        for (int c = 0; c < kWeights; ++c)
            vw[c][j] = v[j] * weights[c](x);
    }
    evaluations_ += n;
    Piece p;
    p.a = a;
    p.b = b;
    p.f = coefficients(v);
    double worst = tail(p.f);
    for (int c = 0; c < kWeights; ++c) {
        p.fw[c] = coefficients(vw[c]);
        worst = std::max(worst, tail(p.fw[c]));
    }
    // Left half before right keeps pieces_ ascending and contiguous. At narrowest or the depth
    // limit a piece is accepted even with its tail above tolerance.
    if (worst > tolerance && b - a > narrowest && depth < kDeepest) {
        fit(f, weights, a, mid, tolerance, narrowest, depth + 1);
        fit(f, weights, mid, b, tolerance, narrowest, depth + 1);
        return;
    }
    // The integral's coefficients; the constant makes it 0 at t = -1.
    const Coefficients& g = p.fw[0];
    // T_k contributes to T_(k-1) and T_(k+1), but T_0 integrates to T_1 whole, so g[0] counts
    // twice. For a constant 1, ci[1] = 1 and ci[0] = 1, which is 1 + t.
    for (int m = 1; m <= n; ++m) {
        const double below = m == 1 ? 2.0 * g[0] : g[m - 1];
        const double above = m + 1 < n ? g[m + 1] : 0.0;
        p.ci[m] = (below - above) / (2.0 * m);
    }
    double atMinusOne = 0.0;
    for (int m = 1; m <= n; ++m)
        atMinusOne += (m % 2 == 0 ? 1.0 : -1.0) * p.ci[m];
    p.ci[0] = -atMinusOne;
    for (int c = 0; c < kWeights; ++c)
        p.mass[c] = half * integralOf(p.fw[c]);
    pieces_.push_back(p);
}

const ChebyshevPieces::Piece& ChebyshevPieces::pieceAt(double x) const
{
    // Finds the first piece ending beyond x, so a shared boundary belongs to the piece on its
    // right; x = upper() finds none and takes the last. Needs at least one piece.
    const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), x, [](double v, const Piece& p) { return v < p.b; });
    return it == pieces_.end() ? pieces_.back() : *it;
}

double ChebyshevPieces::value(double x) const
{
    if (pieces_.empty() || x < lower() || x > upper())
        return 0.0;
    const Piece& p = pieceAt(x);
    // Rounding can put t just outside [-1, 1] at a piece's ends.
    const double t = std::clamp((2.0 * x - p.a - p.b) / (p.b - p.a), -1.0, 1.0);
    return clenshaw(p.f, t);
}

double ChebyshevPieces::cumulative(double x) const
{
    if (pieces_.empty() || x <= lower())
        return 0.0;
    if (x >= upper())
        return totals_[0];
    const Piece& p = pieceAt(x);
    const double t = std::clamp((2.0 * x - p.a - p.b) / (p.b - p.a), -1.0, 1.0);
    return p.before + (p.b - p.a) / 2.0 * clenshaw(p.ci, t);
}

double ChebyshevPieces::inverseCumulative(double target) const
{
    if (pieces_.empty() || target <= 0.0)
        return lower();
    if (target >= totals_[0])
        return upper();
    // Searching by running mass needs before + mass[0] not to decrease from piece to piece, hence
    // a non-negative f w_0.
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), target,
                               [](double v, const Piece& p) { return v < p.before + p.mass[0]; });
    const Piece& p = it == pieces_.end() ? pieces_.back() : *it;
    const double half = (p.b - p.a) / 2.0;
    const auto g = [&](double t) { return p.before + half * clenshaw(p.ci, t) - target; };
    double lo = -1.0;
    double hi = 1.0;
    const double glo = g(lo);
    const double ghi = g(hi);
    // The solver needs a sign change; rounding can remove it when target sits at a piece's end,
    // and that end is then returned.
    if (!(glo < 0.0))
        return p.a;
    if (!(ghi > 0.0))
        return p.b;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::toms748_solve(g, lo, hi, glo, ghi,
                                                        boost::math::tools::eps_tolerance<double>(52), iterations);
    const double t = (root.first + root.second) / 2.0;
    return (p.a + p.b) / 2.0 + half * t;
}

}  // namespace cmmn
