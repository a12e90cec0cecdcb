// How one analysis runs. None of these choices changes a single bit of its
// results; they choose how the work is spread over the machine, so that the
// one-at-a-time reference can be run and measured beside the fast path.
#pragma once

#include "engine/posterior_density.h"
#include "numerics/evaluation.h"
#include "sampler/main_stage.h"

namespace engine {

using MyMCMC::MainChainRunner;

struct Settings {
    // Cell tables of every chain's likelihood evaluations (the fastest mode unless set).
    cmmn::CellEvaluation cells = cmmn::CellEvaluation::SharedParallel;
    // The four main chains: on four threads of their own (one analysis at a
    // time, as the windows run it) or as tasks of the oneTBB pool (many
    // analyses side by side without oversubscribing the machine).
    MainChainRunner mainChains = MainChainRunner::ownThreads;
    // The density grid of each drawing pass.
    distri::GridEvaluation grid = distri::GridEvaluation::Fast;
};

}  // namespace engine
