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
    for (const auto& c : chains)
        for (std::int32_t k = 0; k < c->NSimu; ++k)
            pool[pos++] = c->rho[k + 1];
    if (total > 0)
        cmmn::qSort(pool.data(), 0, total - 1);
    return pool;
}

double pooledQuantile(const std::vector<double>& pool, double q)
{
    const auto n = static_cast<std::int32_t>(pool.size());
    const auto index = static_cast<std::int32_t>(static_cast<double>(n) * q);
    return pool[static_cast<std::size_t>(index)];
}

PosteriorSummary summarise(const std::vector<double>& pool)
{
    const auto n = static_cast<std::int32_t>(pool.size());
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        sum += pool[static_cast<std::size_t>(i)];
    PosteriorSummary s;
    s.mean = sum / static_cast<double>(n);
    s.Q1 = pooledQuantile(pool, 0.25);
    s.Med = pooledQuantile(pool, 0.5);
    s.Q3 = pooledQuantile(pool, 0.75);
    s.L95 = pooledQuantile(pool, 0.025);
    s.U95 = pooledQuantile(pool, 0.975);
    return s;
}

}  // namespace MyMCMC
