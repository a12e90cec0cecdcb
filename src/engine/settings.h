// How one analysis runs. Apart from the seed, none of these choices changes
// a single bit of its results; they choose how the work is spread over the
// machine, so that the one-at-a-time reference can be run and measured
// beside the fast path.
#pragma once

#include <cstdint>
#include <optional>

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
    engine::GridEvaluation grid = engine::GridEvaluation::Fast;
    // A seed of the user's own, 1 to 2^32 - 1, from which every chain's
    // generator starts before its jumps (random/seed_state.h gives the
    // rule); none: the generator's fixed seed, as every run had before.
    std::optional<std::uint32_t> seed = std::nullopt;
};

}  // namespace engine
