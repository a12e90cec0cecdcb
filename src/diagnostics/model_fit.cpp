#include "diagnostics/model_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/tools/minima.hpp>

#include "diagnostics/limit_table.h"
#include "diagnostics/observed_information.h"
#include "diagnostics/warnings.h"
#include "numerics/cell_table.h"
#include "numerics/exp_log.h"
#include "sampler/floor_cap.h"

namespace diagnostics {

namespace {

// A coarse grid first, so that the bracketing search starts around the
// highest point even if the likelihood had a second, lower hump.
constexpr int kGridPoints = 40;

// Brent's method to about 1e-8 in rho: the log-likelihood's own roughness
// (the quadrature's subdivision, near 1e-10 relative) moves the maximiser
// by less than 1e-5 there, far below any standard error of a real table.
constexpr int kBrentBits = 27;
constexpr std::uintmax_t kBrentIterations = 200;

// The likelihood at either end of the range is known exactly (the cells
// of the limit table), while inside it carries the quadrature's error, about
// 1e-9 of the log-likelihood per case. An end whose likelihood is within
// this much of the highest point inside is where the likelihood is highest:
// the search inside only stopped where the rise became too small to see.
constexpr double kEndTolerancePerCase = 1e-8;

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

// Counts times the floored logarithm of each cell's probability, summed in
// the chains' order.
template <typename Probability>
double sumOfLogs(const TableData& t, Probability probability)
{
    double L = 0.0;
    for (std::int32_t k = 1; k <= t.Kx; ++k)
        for (std::int32_t h = 1; h <= t.Ky; ++h)
            L = static_cast<double>(t.counts[static_cast<std::size_t>((k - 1) * t.Ky + (h - 1))])
                    * MyMCMC::MyLog(probability(k - 1, h - 1))
                + L;
    return L;
}

struct Maximum {
    double rho = 0.0;
    double logLikelihood = 0.0;
};

// The highest point inside [-kFitLimit, kFitLimit].
Maximum innerMaximum(const TableData& t)
{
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
    return {minimum.first, -minimum.second};
}

struct End {
    int rho = 0;  // -1 or +1
    double logLikelihood = 0.0;
    std::vector<double> P;
};

// The end of the range where the likelihood is higher.
End higherEnd(const TableData& t)
{
    End best;
    for (const int end : {-1, 1}) {
        std::vector<double> P = limitCellProbabilities(t, end);
        const double L = sumOfLogs(t, [&](std::int32_t k, std::int32_t h) {
            return P[static_cast<std::size_t>(k * t.Ky + h)];
        });
        if (best.rho == 0 || L > best.logLikelihood)
            best = {end, L, std::move(P)};
    }
    return best;
}

}  // namespace

double logLikelihood(const TableData& t, double rho, std::int32_t* depthLimitHits)
{
    const cmmn::CalcPxy table(rho, t.Kx, t.Ky, t.Cx.data(), t.Cy.data(), t.cells);
    const double L = sumOfLogs(t, [&](std::int32_t k, std::int32_t h) { return table.P[k][h]; });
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
    double total = 0.0;
    for (const std::int32_t n : t.counts)
        total += n;

    const Maximum inner = innerMaximum(t);
    End end = higherEnd(t);
    std::vector<double> P;
    if (end.logLikelihood >= inner.logLikelihood - kEndTolerancePerCase * total) {
        fit.estimate = end.rho;
        fit.atBoundary = true;
        P = std::move(end.P);
    } else {
        fit.estimate = inner.rho;
        // A maximum this close to the search's limit lies beyond it, within
        // 1e-5 of the end, where the cell probabilities are not accurate.
        fit.atBoundary = kFitLimit - std::fabs(fit.estimate) < 1e-6;
        const cmmn::CalcPxy table(fit.estimate, t.Kx, t.Ky, t.Cx.data(), t.Cy.data(), t.cells);
        fit.depthLimitHits = table.depth_limit_hits;
        if (!fit.atBoundary) {
            const double information = observedInformation(t, fit.estimate, table.P);
            if (information > 0.0 && std::isfinite(information))
                fit.se = 1.0 / std::sqrt(information);
        }
        for (std::int32_t k = 0; k < t.Kx; ++k)
            for (std::int32_t h = 0; h < t.Ky; ++h)
                P.push_back(table.P[k][h]);
    }

    fitAtProbabilities(t, P, fit);
    return fit;
}

void fitAtProbabilities(const TableData& t, std::span<const double> P, ModelFit& fit)
{
    double total = 0.0;
    for (const std::int32_t n : t.counts)
        total += n;
    double g2 = 0.0;
    for (std::size_t i = 0; i < t.counts.size(); ++i) {
        const double n = t.counts[i];
        if (n > 0.0)
            g2 += n * (cmmn::myLog(n / total) - MyMCMC::MyLog(P[i]));
    }
    // The saturated table is the likelihood's least upper bound, so G2 is
    // never below 0; a value below is the quadrature's error.
    fit.g2 = std::max(0.0, 2.0 * g2);
    fit.cells = t.Kx * t.Ky;
    fit.smallestExpected = std::numeric_limits<double>::infinity();
    for (const double p : P) {
        const double expected = total * p;
        if (expected < kSmallExpectedCount)
            ++fit.smallExpectedCells;
        fit.smallestExpected = std::min(fit.smallestExpected, expected);
    }
    fit.df = t.Kx * t.Ky - t.Kx - t.Ky;
    if (fit.df > 0) {
        const boost::math::chi_squared_distribution<double> chi2(fit.df);
        fit.pValue = boost::math::cdf(boost::math::complement(chi2, fit.g2));
    }
}

}  // namespace diagnostics
