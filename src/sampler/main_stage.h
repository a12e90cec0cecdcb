// The main chains: four chains from the tuned start and scale, run at once,
// each on a worker thread of its own (started in order and joined in order)
// or each as a task of the oneTBB pool. Either way every chain draws from its
// own stream and shares nothing, so both give the same states to the bit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sampler/chain_data.h"
#include "sampler/chain_fault.h"
#include "sampler/mcmc_polychoric.h"

namespace MyMCMC {

inline constexpr std::int32_t kMainChains = 4;
inline constexpr std::int32_t kMainIterations = 3000;

enum class MainChainRunner {
    ownThreads,  // four std::threads, whatever the number of processors
    taskPool,    // four tasks of the calling thread's oneTBB arena (many analyses side by side)
};

// A chain that failed: which, and why.
struct ChainFailure {
    std::int32_t chain = 0;  // 0-based
    ChainFault fault;
};

struct MainStageResult {
    std::vector<std::unique_ptr<MCMCPolyChoric>> chains;  // kMainChains, states read after the joins
    bool stopped = false;                 // a chain ended on the stop request; its states are not valid
    std::optional<ChainFailure> failure;  // the first chain that failed, if one did
};

// A chain that throws is stopped there; the other chains run to their end
// and the failure comes back in the result. Returns once every chain has ended.
MainStageResult runMainStage(const ChainData& data, double start, double sgm,
                             const ProgressFactory& makeProgress, const ChainSettings& settings = {},
                             MainChainRunner runner = MainChainRunner::ownThreads);

}  // namespace MyMCMC
