#include "engine/run_time_estimate.h"

#include <algorithm>
#include <chrono>

#include "sampler/mcmc_polychoric.h"

namespace engine {

double secondsPerLikelihood(const DataSet& data, const Settings& settings)
{
    MyMCMC::MCMCPolyChoric chain;
    const double start = data.r > -0.99 && data.r < 0.99 ? data.r : 0.0;
    chain.InitFrom(chainData(data), 0, 1, start, 0.1);
    chain.cells = settings.cells;
    // The first evaluation pays for cold caches, the pool's threads starting
    // and the densities a chain keeps from one table to the next; a loaded
    // machine only ever adds time. So: the fastest of a few evaluations at
    // nearby values, as the chain makes them, within about a quarter of a
    // second (one evaluation of a table that takes longer says enough).
    constexpr int kMostEvaluations = 5;
    constexpr double kBudgetSeconds = 0.25;
    double fastest = 0.0;
    double spent = 0.0;
    for (int k = 0; k < kMostEvaluations && (k == 0 || spent < kBudgetSeconds); ++k) {
        const auto begin = std::chrono::steady_clock::now();
        static_cast<void>(chain.LProbAll(start + 0.001 * k));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        fastest = k == 0 ? took.count() : std::min(fastest, took.count());
        spent += took.count();
    }
    return fastest;
}

}  // namespace engine
