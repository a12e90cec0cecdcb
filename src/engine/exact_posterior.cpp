#include "engine/exact_posterior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <boost/math/tools/toms748_solve.hpp>

#include "engine/exact_likelihood.h"
#include "numerics/bivariate_normal.h"
#include "numerics/exp_log.h"

namespace engine {

namespace {

// Where the log posterior has fallen this far below its maximum the density
// is e^-40 of its peak: nothing beyond it changes a figure.
constexpr double kBracketDrop = 40.0;
// The pieces' tolerance on exp(log posterior - maximum), whose largest value
// is 1; raised to the rounding of the log posterior itself, a sum of N
// terms, below which a larger table's density is noise.
constexpr double kPieceTolerance = 1e-13;
constexpr double kRoundingAllowance = 32.0 * 2.220446049250313e-16;
constexpr double kNarrowestPiece = 1e-14;
constexpr double kLevel = 0.95;
constexpr double kHalfPi = 1.5707963267948966;

// rho at theta, within [-kExactEdge, kExactEdge].
double rhoAt(double theta)
{
    return std::clamp(cmmn::seriesSin(theta), -kExactEdge, kExactEdge);
}

double sqr(double v)
{
    return v * v;
}

// The first look at the log posterior: a uniform grid and points ever
// closer to either end, where a sharp posterior piled against |rho| = 1
// would slip between grid points.
std::vector<double> scanPoints()
{
    std::vector<double> x;
    for (int k = -39; k <= 39; k += 2)
        x.push_back(k / 40.0);
    for (double gap = 1e-2; gap > 1e-13; gap /= 10.0) {
        x.push_back(-1.0 + gap);
        x.push_back(1.0 - gap);
    }
    x.push_back(-kExactEdge);
    x.push_back(kExactEdge);
    std::sort(x.begin(), x.end());
    return x;
}

template <class F>
double rootBetween(F f, double a, double b, double fa, double fb, int bits)
{
    std::uintmax_t iterations = 200;
    const auto r = boost::math::tools::toms748_solve(f, a, b, fa, fb, boost::math::tools::eps_tolerance<double>(bits),
                                                     iterations);
    return (r.first + r.second) / 2.0;
}

struct Mode {
    double at = 0.0;
    bool atEdge = false;
};

Mode findMode(const ExactLikelihood& like, const std::vector<double>& x, const std::vector<double>& L, int& evaluations)
{
    const std::size_t best = static_cast<std::size_t>(std::max_element(L.begin(), L.end()) - L.begin());
    const auto score = [&](double rho) {
        ++evaluations;
        return like.withSlopes(rho).score;
    };
    const double s = score(x[best]);
    if (s == 0.0) {
        // The score underflows on a plateau that reaches an end of the scan
        // (the first largest value is its inner end): that end attains the maximum.
        if (best == 0)
            return {x.front(), true};
        if (L.back() == L[best])
            return {x.back(), true};
        return {x[best], false};
    }
    // The maximum lies on the side the score points to, before the first
    // grid point where the score turns (or at the end, when it never does).
    // Near an end the likelihood can rise so gently that its values agree to
    // the last bit and its score underflows to 0 (a cell the end forbids,
    // with no cases): the scan's largest value is then an inner point by
    // rounding alone, and a score of 0 there is no turn.
    std::size_t from = best;
    double sf = s;
    while (true) {
        if ((s > 0.0 && from + 1 == x.size()) || (s < 0.0 && from == 0))
            return {x[from], true};
        const std::size_t other = s > 0.0 ? from + 1 : from - 1;
        const double so = score(x[other]);
        if (so * s < 0.0) {
            const double a = std::min(x[from], x[other]);
            const double b = std::max(x[from], x[other]);
            return {rootBetween(score, a, b, s > 0.0 ? sf : so, s > 0.0 ? so : sf, 52), false};
        }
        from = other;
        sf = so;
    }
}

// The end of the bracket on one side of the mode: where the log posterior
// crosses `target`, or the end of (-1, 1) when it stays above it.
double bracketEnd(const ExactLikelihood& like, const std::vector<double>& x, const std::vector<double>& L, double mode,
                  double target, bool left, int& evaluations)
{
    const auto g = [&](double rho) {
        ++evaluations;
        return like.logPosterior(rho) - target;
    };
    if (left) {
        std::size_t below = x.size();
        for (std::size_t i = 0; i < x.size() && x[i] < mode; ++i)
            if (L[i] < target)
                below = i;
        if (below == x.size())
            return x.front();
        const double inner = below + 1 < x.size() && x[below + 1] < mode ? x[below + 1] : mode;
        return rootBetween(g, x[below], inner, L[below] - target, g(inner), 30);
    }
    std::size_t below = x.size();
    for (std::size_t i = x.size(); i-- > 0 && x[i] > mode;)
        if (L[i] < target)
            below = i;
    if (below == x.size())
        return x.back();
    const double inner = below >= 1 && x[below - 1] > mode ? x[below - 1] : mode;
    return rootBetween(g, inner, x[below], g(inner), L[below] - target, 30);
}

// The ends (in theta) where the density equals `level` on either side of the mode.
std::pair<double, double> levelSet(const cmmn::ChebyshevPieces& f, double mode, double level)
{
    const auto g = [&](double theta) { return f.value(theta) - level; };
    double lo = f.lower();
    if (g(lo) < 0.0 && mode > lo)
        lo = rootBetween(g, lo, mode, g(lo), g(mode), 52);
    double hi = f.upper();
    if (g(hi) < 0.0 && mode < hi)
        hi = rootBetween(g, mode, hi, g(mode), g(hi), 52);
    return {lo, hi};
}

}  // namespace

double ExactPosterior::lower() const
{
    return rhoAt(pieces.lower());
}

double ExactPosterior::upper() const
{
    return rhoAt(pieces.upper());
}

double ExactPosterior::density(double rho) const
{
    return pieces.value(cmmn::seriesArcSin(rho)) / pieces.integral(0);
}

double ExactPosterior::distribution(double rho) const
{
    return pieces.cumulative(cmmn::seriesArcSin(rho)) / pieces.integral(0);
}

double ExactPosterior::quantile(double p) const
{
    return rhoAt(pieces.inverseCumulative(p * pieces.integral(0)));
}

ExactPosterior computeExactPosterior(const DataSet& data)
{
    const bool byCases = data.table.empty() && data.X.size() == static_cast<std::size_t>(data.N)
                         && data.Y.size() == static_cast<std::size_t>(data.N);
    const bool byTable = data.table.size() == static_cast<std::size_t>(data.Kx) * static_cast<std::size_t>(data.Ky);
    if (data.Kx < 2 || data.Ky < 2 || data.N < 1 || !(byCases || byTable)
        || data.Cx.size() != static_cast<std::size_t>(data.Kx - 1) || data.Cy.size() != static_cast<std::size_t>(data.Ky - 1))
        throw std::invalid_argument("the exact posterior needs a consistent data set");
    const ExactLikelihood like(data);
    int evaluations = 0;
    const std::vector<double> x = scanPoints();
    std::vector<double> L;
    L.reserve(x.size());
    for (double rho : x)
        L.push_back(like.logPosterior(rho));
    evaluations += static_cast<int>(x.size());

    const Mode mode = findMode(like, x, L, evaluations);
    const ExactLikelihood::Value top = like.withSlopes(mode.at);
    ++evaluations;
    const double logMax = top.logPosterior;
    const double target = logMax - kBracketDrop;
    const double lo = bracketEnd(like, x, L, mode.at, target, true, evaluations);
    const double hi = bracketEnd(like, x, L, mode.at, target, false, evaluations);

    const auto f = [&](double theta) { return cmmn::myExp(like.logPosteriorAtAngle(theta) - logMax); };
    const double m = mode.at;
    const std::array<cmmn::ChebyshevPieces::Function, 3> weights = {
        [](double theta) { return cmmn::seriesCos(theta); },
        [m](double theta) { return cmmn::seriesCos(theta) * (rhoAt(theta) - m); },
        [m](double theta) { return cmmn::seriesCos(theta) * sqr(rhoAt(theta) - m); },
    };
    // First cuts at the mode and four standard errors either side, where a
    // near-normal posterior bends: fewer pieces are halved again.
    std::vector<double> cuts;
    if (mode.at > lo && mode.at < hi) {
        const double se = !mode.atEdge && top.curvature < 0.0 ? 1.0 / std::sqrt(-top.curvature) : 0.0;
        if (se > 0.0 && mode.at - 4.0 * se > lo)
            cuts.push_back(cmmn::seriesArcSin(mode.at - 4.0 * se));
        cuts.push_back(cmmn::seriesArcSin(mode.at));
        if (se > 0.0 && mode.at + 4.0 * se < hi)
            cuts.push_back(cmmn::seriesArcSin(mode.at + 4.0 * se));
    }
    ExactPosterior post;
    // A bracket that reaches an edge reaches the end of (-1, 1).
    const double thetaLo = lo <= -kExactEdge ? -kHalfPi : cmmn::seriesArcSin(lo);
    const double thetaHi = hi >= kExactEdge ? kHalfPi : cmmn::seriesArcSin(hi);
    const double tolerance = kPieceTolerance + kRoundingAllowance * std::fabs(logMax);
    post.pieces = cmmn::ChebyshevPieces(f, weights, thetaLo, thetaHi, cuts, tolerance, kNarrowestPiece);
    evaluations += post.pieces.evaluations();
    post.mode = mode.at;
    post.modeAtEdge = mode.atEdge;
    post.logMaximum = logMax;
    if (!mode.atEdge && top.curvature < 0.0)
        post.mlSe = 1.0 / std::sqrt(-top.curvature);

    const double Z = post.pieces.integral(0);
    const double shift = post.pieces.integral(1) / Z;
    post.mean = mode.at + shift;
    post.sd = std::sqrt(post.pieces.integral(2) / Z - shift * shift);
    post.q025 = post.quantile(0.025);
    post.q25 = post.quantile(0.25);
    post.q50 = post.quantile(0.5);
    post.q75 = post.quantile(0.75);
    post.q975 = post.quantile(0.975);

    // The HPD interval: the density level whose level set holds 95%.
    const double modeTheta = cmmn::seriesArcSin(mode.at);
    const auto outside = [&](double level) {
        const auto [a, b] = levelSet(post.pieces, modeTheta, level);
        return (post.pieces.cumulative(b) - post.pieces.cumulative(a)) / Z - kLevel;
    };
    const double top1 = post.pieces.value(modeTheta);
    const double level = rootBetween(outside, 0.0, top1, outside(0.0), outside(top1), 52);
    const auto [a, b] = levelSet(post.pieces, modeTheta, level);
    post.hpdLower = rhoAt(a);
    post.hpdUpper = rhoAt(b);
    post.evaluations = evaluations;
    return post;
}

}  // namespace engine
