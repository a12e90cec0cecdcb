/*
 * Evaluates the log posterior of rho, and its slopes, from a bivariate normal cut into cells by
 * fixed thresholds. The constructor brings cases or a table into one row-major array of counts and
 * pads the thresholds with infinities, so that outer cells are rectangles like the others.
 * probabilities() is the shared core: it forms each rectangle from orthants at its corners, and
 * the log posterior, withSlopes and cellProbabilities all build on it. The orthants live for one
 * call only, since they depend on the correlation.
 */
#include "engine/exact_likelihood.h"

#include <cmath>
#include <limits>

#include "numerics/exp_log.h"

namespace engine {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The chains' floor of a cell probability before its logarithm.
constexpr double kProbabilityFloor = 1e-308;

// One threshold c gives {-inf, c, +inf}; category i (0-based) then lies between entries i and i +
// 1, with no special case for the first or last.
std::vector<double> withEnds(const std::vector<double>& thresholds)
{
    std::vector<double> c;
    c.reserve(thresholds.size() + 2);
    c.push_back(-kInf);
    c.insert(c.end(), thresholds.begin(), thresholds.end());
    c.push_back(kInf);
    return c;
}

std::vector<cmmn::BivariateNormal::Tails> tailsOf(const std::vector<double>& c)
{
    std::vector<cmmn::BivariateNormal::Tails> t;
    t.reserve(c.size());
    for (double v : c)
        t.push_back(cmmn::BivariateNormal::tails(v));
    return t;
}

}  // namespace

// tx_ and ty_ are computed from cx_ and cy_, so the class must declare them after those two:
// members are initialised in order of declaration.
ExactLikelihood::ExactLikelihood(const DataSet& data)
    : kx_(data.Kx), ky_(data.Ky), counts_(static_cast<std::size_t>(data.Kx) * static_cast<std::size_t>(data.Ky), 0),
      cx_(withEnds(data.Cx)), cy_(withEnds(data.Cy)), tx_(tailsOf(cx_)), ty_(tailsOf(cy_))
{
    if (!data.table.empty()) {
        counts_ = data.table;
        return;
    }
    // Codes start at 1: with ky_ = 3 the case (2, 3) is counted at index (2 - 1) * 3 + 2 = 5.
    for (std::int32_t i = 0; i < data.N; ++i)
        ++counts_[static_cast<std::size_t>((data.X[i] - 1) * ky_ + (data.Y[i] - 1))];
}

void ExactLikelihood::probabilities(const cmmn::BivariateNormal& bvn, std::vector<double>& p, bool all) const
{
    const std::size_t cornersX = cx_.size();
    const std::size_t cornersY = cy_.size();
    // The orthant P(sX > s h, tY > t k) at each corner for each of the four
    // reflections (s, t), computed when a cell first asks for it.
    std::vector<double> orthants(cornersX * cornersY * 4, std::numeric_limits<double>::quiet_NaN());
    // NaN marks a slot not yet computed. The reference into orthants stores the result, so the
    // next cell that needs this corner with the same reflection finds it there.
    const auto orthant = [&](std::size_t ix, std::size_t iy, bool flipX, bool flipY) {
        double& o = orthants[(ix * cornersY + iy) * 4 + (flipX ? 2 : 0) + (flipY ? 1 : 0)];
        if (!std::isnan(o))
            return o;
        const double h = flipX ? -cx_[ix] : cx_[ix];
        const double k = flipY ? -cy_[iy] : cy_[iy];
        // Reflecting a variable turns its upper tail into its lower one, so the tails are swapped
        // along with the sign of the threshold.
        cmmn::BivariateNormal::Tails th = tx_[ix];
        cmmn::BivariateNormal::Tails tk = ty_[iy];
        if (flipX)
            th = {th.below, th.above};
        if (flipY)
            tk = {tk.below, tk.above};
        // Infinite corners need no bivariate integral: nothing lies beyond +inf, and a bound at
        // -inf leaves just the other variable's upper tail. The last argument is true when exactly
        // one variable is reflected, which negates the correlation; reflecting both leaves it
        // unchanged.
        if (h == kInf || k == kInf)
            o = 0.0;
        else if (h == -kInf)
            o = tk.above;
        else if (k == -kInf)
            o = th.above;
        else
            o = bvn.orthant(h, k, th, tk, flipX != flipY);
        return o;
    };
    p.assign(counts_.size(), 0.0);
    for (std::int32_t i = 0; i < kx_; ++i) {
        // A cell at or below zero is reflected to the upper side, so that its probability is a
        // difference of small tails and keeps its digits. For bounds -3 and -2 it takes about
        // 0.0228 - 0.0013, not 0.9987 - 0.9772.
        const bool flipX = cx_[i + 1] <= 0.0;
        // Corner indices of the reflected cell's lower and upper bounds.
        const std::size_t x1 = flipX ? i + 1 : i;
        const std::size_t x2 = flipX ? i : i + 1;
        for (std::int32_t j = 0; j < ky_; ++j) {
            const std::size_t cell = static_cast<std::size_t>(i * ky_ + j);
            if (!all && counts_[cell] == 0)
                continue;
            if (!(cx_[i + 1] > cx_[i]) || !(cy_[j + 1] > cy_[j]))
                continue;  // an empty middle category: a cell of no width
            const bool flipY = cy_[j + 1] <= 0.0;
            const std::size_t y1 = flipY ? j + 1 : j;
            const std::size_t y2 = flipY ? j : j + 1;
            // The first bracket is the strip beyond x1 between the two y bounds, the second the
            // same strip beyond x2; their difference is the rectangle.
            const double v = (orthant(x1, y1, flipX, flipY) - orthant(x1, y2, flipX, flipY))
                             - (orthant(x2, y1, flipX, flipY) - orthant(x2, y2, flipX, flipY));
            // Rounding can leave a tiny cell just below zero.
            p[cell] = v < 0.0 ? 0.0 : v;
        }
    }
}

double ExactLikelihood::logPosterior(double rho) const
{
    return logPosterior(cmmn::BivariateNormal(rho));
}

double ExactLikelihood::logPosteriorAtAngle(double theta) const
{
    return logPosterior(cmmn::BivariateNormal::atAngle(theta));
}

double ExactLikelihood::logPosterior(const cmmn::BivariateNormal& bvn) const
{
    std::vector<double> p;
    probabilities(bvn, p, false);
    double L = 0.0;
    // Cells without cases add nothing, and their p is a placeholder 0 here, since probabilities()
    // skipped them.
    for (std::size_t c = 0; c < counts_.size(); ++c)
        if (counts_[c] > 0)
            L = static_cast<double>(counts_[c]) * cmmn::myLog(p[c] < kProbabilityFloor ? kProbabilityFloor : p[c]) + L;
    return L;
}

ExactLikelihood::Value ExactLikelihood::withSlopes(double rho) const
{
    const cmmn::BivariateNormal bvn(rho);
    std::vector<double> p;
    probabilities(bvn, p, false);
    const std::size_t cornersY = cy_.size();
    std::vector<double> density(cx_.size() * cornersY);
    std::vector<double> slope(cx_.size() * cornersY);
    for (std::size_t ix = 0; ix < cx_.size(); ++ix)
        for (std::size_t iy = 0; iy < cornersY; ++iy) {
            density[ix * cornersY + iy] = bvn.density(cx_[ix], cy_[iy]);
            slope[ix * cornersY + iy] = bvn.densitySlope(cx_[ix], cy_[iy]);
        }
    // d P / d rho of a cell is the inclusion-exclusion of the density at its
    // corners, as P is of the distribution function there.
    const auto corners = [&](const std::vector<double>& v, std::int32_t i, std::int32_t j) {
        const std::size_t a = static_cast<std::size_t>(i) * cornersY + static_cast<std::size_t>(j);
        const std::size_t b = a + cornersY;
        return (v[b + 1] - v[b]) - (v[a + 1] - v[a]);
    };
    Value value;
    for (std::int32_t i = 0; i < kx_; ++i)
        for (std::int32_t j = 0; j < ky_; ++j) {
            const std::size_t cell = static_cast<std::size_t>(i * ky_ + j);
            if (counts_[cell] == 0)
                continue;
            const double n = counts_[cell];
            const double pc = p[cell] < kProbabilityFloor ? kProbabilityFloor : p[cell];
            value.logPosterior = n * cmmn::myLog(pc) + value.logPosterior;
            // With d1 = P'/P and d2 = P''/P, n log P has slope n d1 and second derivative n (d2 -
            // d1^2). For n = 10, P = 0.2, P' = 0.1 and P'' = 0.02, d1 is 0.5 and d2 is 0.1, which
            // adds 5 to the score and -1.5 to the curvature.
            const double d1 = corners(density, i, j) / pc;
            const double d2 = corners(slope, i, j) / pc;
            value.score += n * d1;
            value.curvature += n * (d2 - d1 * d1);
        }
    return value;
}

std::vector<double> ExactLikelihood::cellProbabilities(double rho) const
{
    std::vector<double> p;
    probabilities(cmmn::BivariateNormal(rho), p, true);
    return p;
}

}  // namespace engine
