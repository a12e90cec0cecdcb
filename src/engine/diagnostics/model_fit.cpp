#include "engine/diagnostics/model_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/tools/minima.hpp>

#include "engine/diagnostics/warnings.h"
#include "numerics/cell_table.h"
#include "numerics/exp_log.h"
#include "sampler/floor_cap.h"

namespace engine::diagnostics {

namespace {

// A coarse grid first, so that the bracketing search starts around the
// highest point even if the likelihood had a second, lower hump.
constexpr int kGridPoints = 40;

// Brent's method to about 1e-8 in rho: the log-likelihood's own roughness
// (the quadrature's subdivision, near 1e-10 relative) moves the maximiser
// by less than 1e-5 there, far below any standard error of a real table.
constexpr int kBrentBits = 27;
constexpr std::uintmax_t kBrentIterations = 200;

// Second differences with this step, checked against half of it: large
// enough that the roughness of the log-likelihood (about 1e-10 of its value)
// cannot swamp the curvature, small enough that the quartic term of the
// expansion changes the standard error by well under 1e-3. Near |rho| = 1 the
// likelihood bends sharply within the last stretch, so the step is also kept
// to an eighth of the distance to the end.
constexpr double kCurvatureStep = 2e-3;
constexpr double kCurvatureAgreement = 1e-2;

double curvatureStep(double rho)
{
    return std::min(kCurvatureStep, (1.0 - std::fabs(rho)) / 8.0);
}

void check(const TableData& t)
{
    if (t.Kx < 2 || t.Ky < 2)
        throw std::invalid_argument("the model check needs two categories per variable");
    if (t.counts.size() != static_cast<std::size_t>(t.Kx) * static_cast<std::size_t>(t.Ky)
        || t.Cx.size() != static_cast<std::size_t>(t.Kx - 1) || t.Cy.size() != static_cast<std::size_t>(t.Ky - 1))
        throw std::invalid_argument("the model check needs Kx x Ky counts and Kx - 1, Ky - 1 thresholds");
    std::int64_t total = 0;
    for (const std::int32_t n : t.counts) {
        if (n < 0)
            throw std::invalid_argument("the model check needs counts of zero or more");
        total += n;
    }
    if (total == 0)
        throw std::invalid_argument("the model check needs at least one case");
}

std::optional<double> standardError(const TableData& t, double rho, double l0, double step)
{
    if (std::fabs(rho) + step >= kFitLimit)
        return std::nullopt;
    const double curvature = (logLikelihood(t, rho + step) - 2.0 * l0 + logLikelihood(t, rho - step)) / (step * step);
    if (!(curvature < 0.0))
        return std::nullopt;
    return 1.0 / std::sqrt(-curvature);
}

}  // namespace

double logLikelihood(const TableData& t, double rho, std::int32_t* depthLimitHits)
{
    const cmmn::CalcPxy table(rho, t.Kx, t.Ky, t.Cx.data(), t.Cy.data(), t.cells);
    double L = 0.0;
    for (std::int32_t k = 1; k <= t.Kx; ++k)
        for (std::int32_t h = 1; h <= t.Ky; ++h)
            L = static_cast<double>(t.counts[static_cast<std::size_t>((k - 1) * t.Ky + (h - 1))])
                    * MyMCMC::MyLog(table.P[k - 1][h - 1])
                + L;
    if (depthLimitHits)
        *depthLimitHits = table.depth_limit_hits;
    return L;
}

std::vector<std::int32_t> tableCounts(std::span<const std::int32_t> X, std::span<const std::int32_t> Y,
                                      std::int32_t Kx, std::int32_t Ky)
{
    if (X.size() != Y.size() || Kx < 1 || Ky < 1)
        throw std::invalid_argument("a table needs as many codes of Y as of X");
    std::vector<std::int32_t> counts(static_cast<std::size_t>(Kx) * static_cast<std::size_t>(Ky), 0);
    for (std::size_t i = 0; i < X.size(); ++i) {
        if (X[i] < 1 || X[i] > Kx || Y[i] < 1 || Y[i] > Ky)
            throw std::invalid_argument("a code outside its categories");
        ++counts[static_cast<std::size_t>((X[i] - 1) * Ky + (Y[i] - 1))];
    }
    return counts;
}

ModelFit fitModel(const TableData& t)
{
    check(t);
    ModelFit fit;

    int best = 0;
    double bestL = -std::numeric_limits<double>::infinity();
    const double gridStep = 2.0 * kFitLimit / kGridPoints;
    for (int i = 0; i <= kGridPoints; ++i) {
        const double L = logLikelihood(t, -kFitLimit + gridStep * i);
        if (L > bestL) {
            bestL = L;
            best = i;
        }
    }
    const double lo = best == 0 ? -kFitLimit : -kFitLimit + gridStep * (best - 1);
    const double hi = best == kGridPoints ? kFitLimit : -kFitLimit + gridStep * (best + 1);
    std::uintmax_t iterations = kBrentIterations;
    const auto minimum = boost::math::tools::brent_find_minima(
        [&t](double rho) { return -logLikelihood(t, rho); }, lo, hi, kBrentBits, iterations);
    fit.estimate = minimum.first;
    const double l0 = -minimum.second;
    fit.atBoundary = kFitLimit - std::fabs(fit.estimate) < 1e-6;

    if (!fit.atBoundary) {
        const double step = curvatureStep(fit.estimate);
        const std::optional<double> se = standardError(t, fit.estimate, l0, step);
        const std::optional<double> half = standardError(t, fit.estimate, l0, step / 2.0);
        // The two steps disagree when the likelihood is too rough or too
        // far from quadratic there; then no standard error is honest.
        if (se && half && std::fabs(*se - *half) <= kCurvatureAgreement * *se)
            fit.se = se;
    }

    const cmmn::CalcPxy table(fit.estimate, t.Kx, t.Ky, t.Cx.data(), t.Cy.data(), t.cells);
    fit.depthLimitHits = table.depth_limit_hits;
    double total = 0.0;
    for (const std::int32_t n : t.counts)
        total += n;
    double g2 = 0.0;
    for (std::int32_t k = 0; k < t.Kx; ++k) {
        for (std::int32_t h = 0; h < t.Ky; ++h) {
            const double n = t.counts[static_cast<std::size_t>(k * t.Ky + h)];
            if (n > 0.0)
                g2 += n * (cmmn::myLog(n / total) - MyMCMC::MyLog(table.P[k][h]));
        }
    }
    fit.g2 = 2.0 * g2;
    fit.cells = t.Kx * t.Ky;
    fit.smallestExpected = std::numeric_limits<double>::infinity();
    for (std::int32_t k = 0; k < t.Kx; ++k) {
        for (std::int32_t h = 0; h < t.Ky; ++h) {
            const double expected = total * table.P[k][h];
            if (expected < kSmallExpectedCount)
                ++fit.smallExpectedCells;
            fit.smallestExpected = std::min(fit.smallestExpected, expected);
        }
    }
    fit.df = t.Kx * t.Ky - t.Kx - t.Ky;
    if (fit.df > 0) {
        const boost::math::chi_squared_distribution<double> chi2(fit.df);
        fit.pValue = boost::math::cdf(boost::math::complement(chi2, std::max(fit.g2, 0.0)));
    }
    return fit;
}

}  // namespace engine::diagnostics
