/*
 * Times a single log-likelihood evaluation on a chain made just for this; its Init stays outside
 * the measured span.
 */
#include "engine/run_time_estimate.h"

#include <chrono>

#include "sampler/mcmc_polychoric.h"

namespace engine {

double secondsPerLikelihood(const DataSet& data, const Settings& settings)
{
    MyMCMC::MCMCPolyChoric chain;
    // A NaN fails both comparisons and so starts at 0, as does 0.995; 0.62 is used as it is.
    const double start = data.r > -0.99 && data.r < 0.99 ? data.r : 0.0;
    chain.Init("", 0, 1, data.Kx, data.Ky, data.N, data.X.data(), data.Y.data(), start, data.Cx.data(),
               data.Cy.data(), 0.1);
    chain.cells = settings.cells;
    const auto begin = std::chrono::steady_clock::now();
    static_cast<void>(chain.LProbAll(start));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    return took.count();
}

}  // namespace engine
