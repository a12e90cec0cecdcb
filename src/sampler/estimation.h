// The estimation of one analysis run without its windows: tuning, the four
// main chains, pooling and the summary lines. The caller supplies how chains
// show their progress and how the starting thread waits for the workers.
#pragma once

#include <string>
#include <vector>

#include "sampler/adaptive_stage.h"
#include "sampler/chain_data.h"
#include "sampler/main_stage.h"

namespace MyMCMC {

struct EstimationSetup {
    ProgressFactory tuningProgress;  // tuning chains, run on the calling thread
    ProgressFactory mainProgress;    // main chains: made on the calling thread, used on the workers
    WorkerWait wait;                 // null: plain join
};

struct EstimationResult {
    bool ok = false;
    std::string failure;             // why it did not finish, when !ok
    TuningResult tuning;
    std::vector<std::string> summary;  // the report lines, when ok
};

// On success the pool (cmmn::n_smpls, cmmn::smpls_rho) holds the sorted draws.
// A failing chain, on this thread or a worker, gives !ok and leaves the pool
// as it was. A starting value that is not a number is refused, since the
// tuning could never end from it.
EstimationResult runEstimation(const ChainData& data, double r, const EstimationSetup& setup);

}  // namespace MyMCMC
