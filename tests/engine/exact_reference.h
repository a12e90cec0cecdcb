// An independent reference for the exact posterior of rho: the formula
// evaluated in long double by Gauss-Legendre quadrature, with the mode,
// moments, quantiles and HPD interval found from it by bisection and
// Newton's method. Slow, and written without any of the engine's code.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "analysis_fixtures.h"

namespace exactref {

using Real = long double;

const Real kPiL = 3.141592653589793238462643383279502884L;
const Real infL = std::numeric_limits<Real>::infinity();

inline Real PhiL(Real z)
{
    return 0.5L * std::erfc(-z / std::sqrt(2.0L));
}

// Gauss-Legendre nodes and weights of n points, by Newton's method in long double.
struct Rule {
    std::vector<Real> x, w;
    explicit Rule(int n)
    {
        for (int i = 0; i < n; ++i) {
            Real r = std::cos(kPiL * (i + 0.75L) / (n + 0.5L));
            Real dp = 1.0L;
            for (int it = 0; it < 60; ++it) {
                Real p0 = 1.0L, p1 = r;
                for (int k = 1; k < n; ++k) {
                    const Real p2 = ((2 * k + 1) * r * p1 - k * p0) / (k + 1);
                    p0 = p1;
                    p1 = p2;
                }
                dp = n * (r * p1 - p0) / (r * r - 1.0L);
                r -= p1 / dp;
            }
            x.push_back(r);
            w.push_back(2.0L / ((1.0L - r * r) * dp * dp));
        }
    }
};

// The posterior of rho from the formula, in long double: P(X < h, Y < k)
// at rho = sin(theta) is Phi(h) Phi(k) plus (1 / 2 pi) times the integral
// from 0 to theta of exp(-(h^2 - 2 h k sin u + k^2) / (2 cos^2 u)) du (the
// derivative by rho of the distribution function is the density), by a
// 10-point rule on panels that shrink towards theta; a cell is the inclusion-exclusion of its corners.
class Reference {
public:
    explicit Reference(const engine::DataSet& d) : kx_(d.Kx), ky_(d.Ky), n_(d.Kx * d.Ky, 0)
    {
        cx_.push_back(-infL);
        for (double c : d.Cx)
            cx_.push_back(c);
        cx_.push_back(infL);
        cy_.push_back(-infL);
        for (double c : d.Cy)
            cy_.push_back(c);
        cy_.push_back(infL);
        for (int i = 0; i < d.N; ++i)
            ++n_[(d.X[i] - 1) * ky_ + d.Y[i] - 1];
    }

    Real distribution(Real h, Real k, Real theta) const
    {
        if (h == -infL || k == -infL)
            return 0.0L;
        if (h == infL)
            return PhiL(k);
        if (k == infL)
            return PhiL(h);
        static const Rule rule(10);
        Real sum = 0.0L;
        // Near |rho| = 1 the integrand turns from its value to 0 within a
        // distance of about |h -+ k| of the end: the panels next to theta
        // are split again, finer and finer.
        std::vector<Real> edges;
        for (int p = 0; p <= 12; ++p)
            edges.push_back(theta * p / 16.0L);
        for (Real g = 0.25L; g > 1e-3L; g /= 2.0L) {
            edges.push_back(theta * (1.0L - g));
            edges.push_back(theta * (1.0L - 0.75L * g));
        }
        edges.push_back(theta);
        for (std::size_t p = 0; p + 1 < edges.size(); ++p) {
            const Real a = edges[p], b = edges[p + 1];
            for (int i = 0; i < 10; ++i) {
                const Real u = (a + b) / 2.0L + (b - a) / 2.0L * rule.x[i];
                const Real c = std::cos(u);
                sum += rule.w[i] * (b - a) / 2.0L * std::exp(-(h * h - 2.0L * h * k * std::sin(u) + k * k) / (2.0L * c * c));
            }
        }
        return PhiL(h) * PhiL(k) + sum / (2.0L * kPiL);
    }

    Real density2(Real h, Real k, Real rho) const
    {
        if (std::isinf(h) || std::isinf(k))
            return 0.0L;
        const Real s2 = (1.0L - rho) * (1.0L + rho);
        return std::exp(-(h * h - 2.0L * rho * h * k + k * k) / (2.0L * s2)) / (2.0L * kPiL * std::sqrt(s2));
    }

    // The log posterior and the score at rho = sin(theta).
    std::pair<Real, Real> logPosterior(Real rho) const
    {
        const Real theta = std::asin(rho);
        std::vector<Real> F(cx_.size() * cy_.size()), D(F.size());
        for (std::size_t i = 0; i < cx_.size(); ++i)
            for (std::size_t j = 0; j < cy_.size(); ++j) {
                F[i * cy_.size() + j] = distribution(cx_[i], cy_[j], theta);
                D[i * cy_.size() + j] = density2(cx_[i], cy_[j], rho);
            }
        Real L = 0.0L, S = 0.0L;
        for (int i = 0; i < kx_; ++i)
            for (int j = 0; j < ky_; ++j) {
                const int n = n_[i * ky_ + j];
                if (n == 0)
                    continue;
                const auto at = [&](const std::vector<Real>& v, int a, int b) { return v[a * cy_.size() + b]; };
                const Real p = at(F, i + 1, j + 1) - at(F, i, j + 1) - at(F, i + 1, j) + at(F, i, j);
                const Real dp = at(D, i + 1, j + 1) - at(D, i, j + 1) - at(D, i + 1, j) + at(D, i, j);
                L += n * std::log(std::max(p, 1e-308L));
                S += n * dp / p;
            }
        return {L, S};
    }

private:
    int kx_, ky_;
    std::vector<int> n_;
    std::vector<Real> cx_, cy_;
};

struct Figures {
    Real mode, mean, sd, q025, q25, q50, q75, q975, hpdLower, hpdUpper;
    std::vector<std::pair<Real, Real>> density;  // (rho, density) at some points
};

// The reference figures: the mode by bisection of the score, the mass where
// the log posterior is within 46 of its maximum, a 100-panel 10-point rule
// over it in asin(rho), quantiles by Newton's method on the integral, the HPD interval by
// Newton's method on its two conditions (equal densities, 95% between).
inline Figures referenceFigures(const engine::DataSet& d)
{
    const Reference ref(d);
    const Real edge = 1.0L - 1e-15L;
    // A scan, then bisection of the score around its best point.
    Real best = 0.0L, bestL = -infL;
    std::vector<Real> scan;
    for (int i = -199; i <= 199; ++i)
        scan.push_back(i / 200.0L);
    for (Real g = 1e-3L; g > 1e-14L; g /= 10.0L) {
        scan.push_back(-1.0L + g);
        scan.push_back(1.0L - g);
    }
    scan.push_back(-edge);
    scan.push_back(edge);
    std::sort(scan.begin(), scan.end());
    std::size_t bi = 0;
    for (std::size_t i = 0; i < scan.size(); ++i) {
        const Real L = ref.logPosterior(scan[i]).first;
        if (L > bestL) {
            bestL = L;
            best = scan[i];
            bi = i;
        }
    }
    Real a = scan[bi == 0 ? 0 : bi - 1], b = scan[bi + 1 == scan.size() ? bi : bi + 1];
    Real mode = best;
    if (ref.logPosterior(a).second > 0.0L && ref.logPosterior(b).second < 0.0L) {
        for (int it = 0; it < 200 && b - a > 1e-18L; ++it) {
            const Real m = (a + b) / 2.0L;
            (ref.logPosterior(m).second > 0.0L ? a : b) = m;
        }
        mode = (a + b) / 2.0L;
    } else if (bi + 1 == scan.size() || bi == 0) {
        mode = scan[bi];
    }
    const Real Lmax = ref.logPosterior(mode).first;
    const auto drop = [&](Real from, Real to) {  // where L crosses Lmax - 46 between mode `from` and end `to`
        if (ref.logPosterior(to).first >= Lmax - 46.0L)
            return to;
        for (int it = 0; it < 80; ++it) {
            const Real m = (from + to) / 2.0L;
            (ref.logPosterior(m).first >= Lmax - 46.0L ? from : to) = m;
        }
        return to;
    };
    const Real lo = drop(mode, -edge), hi = drop(mode, edge);
    const auto f = [&](Real rho) { return std::exp(ref.logPosterior(rho).first - Lmax); };

    // In theta = asin(rho), d rho = cos(theta) d theta: a posterior piled
    // against an end has a square-root cusp in rho there, but not in theta.
    static const Rule rule(10);
    const int panels = 100;
    const Real tlo = std::asin(lo), thi = std::asin(hi);
    std::vector<Real> cum(panels + 1, 0.0L);
    Real Z = 0.0L, M1 = 0.0L;
    std::vector<std::pair<Real, Real>> nodes;
    for (int p = 0; p < panels; ++p) {
        const Real pa = tlo + (thi - tlo) * p / panels, pb = tlo + (thi - tlo) * (p + 1) / panels;
        Real s = 0.0L;
        for (int i = 0; i < 10; ++i) {
            const Real t = (pa + pb) / 2.0L + (pb - pa) / 2.0L * rule.x[i];
            const Real x = std::sin(t);
            const Real wv = rule.w[i] * (pb - pa) / 2.0L * std::cos(t) * f(x);
            nodes.push_back({x, wv});
            s += wv;
            M1 += wv * x;
        }
        Z += s;
        cum[p + 1] = Z;
    }
    Figures out{};
    out.mode = mode;
    out.mean = M1 / Z;
    Real M2 = 0.0L;
    for (const auto& [x, wv] : nodes)
        M2 += wv * (x - out.mean) * (x - out.mean);
    out.sd = std::sqrt(M2 / Z);
    const auto integralTo = [&](Real x) {  // from lo to x
        const Real tx = std::asin(x);
        const int p = std::clamp(static_cast<int>((tx - tlo) / (thi - tlo) * panels), 0, panels - 1);
        const Real pa = tlo + (thi - tlo) * p / panels;
        Real s = 0.0L;
        for (int i = 0; i < 10; ++i) {
            const Real t = (pa + tx) / 2.0L + (tx - pa) / 2.0L * rule.x[i];
            s += rule.w[i] * (tx - pa) / 2.0L * std::cos(t) * f(std::sin(t));
        }
        return cum[p] + s;
    };
    const auto quantile = [&](Real q) {
        int p = 0;
        while (p + 1 < panels && cum[p + 1] < q * Z)
            ++p;
        Real t = tlo + (thi - tlo) * (p + 0.5L) / panels;
        for (int it = 0; it < 30; ++it) {
            const Real step = (integralTo(std::sin(t)) - q * Z) / (f(std::sin(t)) * std::cos(t));
            t -= step;
            if (std::fabs(step) < 1e-15L)
                break;
        }
        return std::sin(t);
    };
    out.q025 = quantile(0.025L);
    out.q25 = quantile(0.25L);
    out.q50 = quantile(0.5L);
    out.q75 = quantile(0.75L);
    out.q975 = quantile(0.975L);
    if (mode >= edge || mode <= -edge) {
        out.hpdLower = mode > 0.0L ? quantile(0.05L) : -edge;
        out.hpdUpper = mode > 0.0L ? edge : quantile(0.95L);
    } else {
        Real x1 = out.q025, x2 = out.q975;
        for (int it = 0; it < 40; ++it) {
            const auto [L1, S1] = ref.logPosterior(x1);
            const auto [L2, S2] = ref.logPosterior(x2);
            const Real g1 = (integralTo(x2) - integralTo(x1)) / Z - 0.95L, g2 = L2 - L1;
            const Real a11 = -std::exp(L1 - Lmax) / Z, a12 = std::exp(L2 - Lmax) / Z, a21 = -S1, a22 = S2;
            const Real det = a11 * a22 - a12 * a21;
            const Real d1 = (g1 * a22 - a12 * g2) / det, d2 = (a11 * g2 - a21 * g1) / det;
            x1 -= d1;
            x2 -= d2;
            if (std::fabs(d1) + std::fabs(d2) < 1e-15L)
                break;
        }
        out.hpdLower = x1;
        out.hpdUpper = x2;
    }
    for (Real q : {0.01L, 0.2L, 0.5L, 0.8L, 0.99L}) {
        const Real x = quantile(q);
        out.density.push_back({x, f(x) / Z});
    }
    return out;
}

inline engine::DataSet tableOf(const std::vector<std::vector<int>>& counts, int scale = 1)
{
    std::vector<std::int32_t> X, Y;
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (std::size_t j = 0; j < counts[i].size(); ++j)
            for (int c = 0; c < counts[i][j] * scale; ++c) {
                X.push_back(static_cast<std::int32_t>(i + 1));
                Y.push_back(static_cast<std::int32_t>(j + 1));
            }
    return testsupport::dataSetOf(static_cast<std::int32_t>(counts.size()), static_cast<std::int32_t>(counts[0].size()),
                                  std::move(X), std::move(Y));
}

}  // namespace exactref
