/*
 * Checks the data, then computes the posterior, turning an exception from that computation into a
 * Failure value.
 */
#include "engine/exact_run.h"

#include <optional>

#include "engine/data_consistency.h"
#include "sampler/chain_fault.h"

namespace engine {

std::variant<ExactPosterior, Failure> runExactPosterior(const DataSet& data)
{
    if (std::optional<DataFault> why = dataInconsistency(data))
        return Failure{Failure::Where::data, -1, *why};
    try {
        return computeExactPosterior(data);
    } catch (...) {
        // Must stay inside the handler, the only place where the exception is still current.
        return Failure{Failure::Where::data, -1, MyMCMC::currentChainFault()};
    }
}

MyMCMC::PosteriorSummary exactSummary(const ExactPosterior& posterior)
{
    MyMCMC::PosteriorSummary s;
    s.mean = posterior.mean;
    s.Q1 = posterior.q25;
    s.Med = posterior.q50;
    s.Q3 = posterior.q75;
    // These leave 2.5% beyond each end; they are not the HPD limits.
    s.L95 = posterior.q025;
    s.U95 = posterior.q975;
    return s;
}

}  // namespace engine
