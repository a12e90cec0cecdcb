/*
 * Derives a series from the chains, takes the effective sample size of its split form, and turns
 * that into a Monte Carlo error or a tail figure. The series keeps each chain's order, while
 * values such as a quantile or a variance come from all draws pooled. The quantile functions share
 * one path: tailEss and quantileMcse both start from quantileEss, and a missing sample size is
 * handed on as nullopt.
 */
#include "diagnostics/monte_carlo_error.h"

#include <algorithm>
#include <cmath>

#include <boost/math/distributions/beta.hpp>

#include "diagnostics/effective_sample_size.h"
#include "diagnostics/quantile.h"

namespace diagnostics {

std::optional<double> quantileEss(const Columns& chains, double p)
{
    if (figureUndefined(chains))
        return std::nullopt;
    // Only this pooled copy is sorted: the indicator below is built from the chains in their own
    // order, because autocorrelation within a chain is what the sample size measures.
    std::vector<double> sorted = pooled(chains);
    std::sort(sorted.begin(), sorted.end());
    const double q = quantileOfSorted(sorted, p);
    Columns indicator = chains;
    for (auto& column : indicator)
        for (double& v : column)
            v = v <= q ? 1.0 : 0.0;
    return effectiveSampleSize(splitChains(indicator));
}

std::optional<double> tailEss(const Columns& chains)
{
    const std::optional<double> low = quantileEss(chains, 0.05);
    const std::optional<double> high = quantileEss(chains, 0.95);
    if (!low || !high)
        return std::nullopt;
    return std::min(*low, *high);
}

std::optional<double> meanMcse(const Columns& chains)
{
    const std::optional<double> ess = effectiveSampleSize(splitChains(chains));
    if (!ess)
        return std::nullopt;
    return std::sqrt(varianceOf(pooled(chains))) / std::sqrt(*ess);
}

std::optional<double> sdMcse(const Columns& chains)
{
    const double mean = meanOf(pooled(chains));
    Columns squares = chains;
    for (auto& column : squares)
        for (double& v : column)
            v = (v - mean) * (v - mean);
    const std::optional<double> ess = effectiveSampleSize(splitChains(squares));
    if (!ess)
        return std::nullopt;
    const std::vector<double> d2 = pooled(squares);
    std::vector<double> d4 = d2;
    for (double& v : d4)
        v = v * v;
    const double variance = meanOf(d2);
    const double varianceOfVariance = (meanOf(d4) - variance * variance) / *ess;
    // The standard deviation is the root of the variance, so its error is the variance's error
    // divided by twice the standard deviation. With variance 4 and varianceOfVariance 0.16 this
    // gives sqrt(0.16 / 4 / 4) = 0.1, the same as 0.4 / (2 * 2).
    return std::sqrt(varianceOfVariance / variance / 4.0);
}

std::optional<double> quantileMcse(const Columns& chains, double p)
{
    const std::optional<double> ess = quantileEss(chains, p);
    if (!ess)
        return std::nullopt;
    // The two probabilities as posterior writes them (pnorm(-1), pnorm(1)
    // to seven digits), so that its order statistics are picked.
    const boost::math::beta_distribution<double> rank(*ess * p + 1.0, *ess * (1.0 - p) + 1.0);
    const double a1 = boost::math::quantile(rank, 0.1586553);
    const double a2 = boost::math::quantile(rank, 0.8413447);
    std::vector<double> sorted = pooled(chains);
    std::sort(sorted.begin(), sorted.end());
    const double S = static_cast<double>(sorted.size());
    // Ranks count from 1. With a1 = 0.0004 and S = 1000 the floor is 0, which is raised to 1 so
    // that the index below stays inside the vector.
    const double first = std::max(std::floor(a1 * S), 1.0);
    const double second = std::min(std::ceil(a2 * S), S);
    const double th1 = sorted[static_cast<std::size_t>(first) - 1];
    const double th2 = sorted[static_cast<std::size_t>(second) - 1];
    return (th2 - th1) / 2.0;
}

}  // namespace diagnostics
