/*
 * Merges the chains' draws into one ascending vector and reads the mean and quantiles from it. The
 * quantile functions index straight into the data, so they need sorted, non-empty input and do not
 * check for either.
 */
#include "sampler/posterior_summary.h"

#include <cstdint>

#include "numerics/quick_sort.h"

namespace MyMCMC {

std::vector<double> poolDraws(const std::vector<std::unique_ptr<MCMCPolyChoric>>& chains)
{
    std::int32_t total = 0;
    for (const auto& c : chains)
        total += c->NSimu;
    std::vector<double> pool(static_cast<std::size_t>(total), 0.0);

    std::size_t pos = 0;
    // Skips each chain's rho[0], the start; four chains of 3000 iterations give 12000 draws.
    for (const auto& c : chains)
        for (std::int32_t k = 0; k < c->NSimu; ++k)
            pool[pos++] = c->rho[k + 1];
    // The upper bound is inclusive, so an empty pool would pass -1.
    if (total > 0)
        cmmn::qSort(pool.data(), 0, total - 1);
    return pool;
}

// Truncates without interpolating: n = 4 and q = 0.5 give index 2, the upper middle draw. q must
// stay below 1, since q = 1 gives n, one past the end.
std::int32_t drawIndex(std::int32_t n, double q)
{
    return static_cast<std::int32_t>(static_cast<double>(n) * q);
}

double drawMean(const double* s, std::int32_t n)
{
    double sum = 0.0;
    for (std::int32_t k = 0; k < n; ++k)
        sum += s[k];
    return sum / static_cast<double>(n);
}

double pooledQuantile(const std::vector<double>& pool, double q)
{
    return pool[static_cast<std::size_t>(drawIndex(static_cast<std::int32_t>(pool.size()), q))];
}

PosteriorSummary summariseSorted(const double* s, std::int32_t n)
{
    const auto at = [&](double q) { return s[drawIndex(n, q)]; };
    PosteriorSummary r;
    r.mean = drawMean(s, n);
    r.Q1 = at(0.25);
    r.Med = at(0.5);
    r.Q3 = at(0.75);
    r.L95 = at(0.025);
    r.U95 = at(0.975);
    return r;
}

PosteriorSummary summarise(const std::vector<double>& pool)
{
    return summariseSorted(pool.data(), static_cast<std::int32_t>(pool.size()));
}

}  // namespace MyMCMC
