// The main chains: four chains from the tuned start and scale, each on a
// worker thread of its own, started in order and waited for in order.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sampler/chain_data.h"
#include "sampler/mcmc_polychoric.h"

namespace MyMCMC {

inline constexpr std::int32_t kMainChains = 4;
inline constexpr std::int32_t kMainIterations = 3000;

// Returns once `done` holds, on the thread that started the workers. A GUI
// passes one that keeps handling window events meanwhile; without one the
// stage simply joins.
using WorkerWait = std::function<void(const std::atomic<bool>& done)>;

struct MainStageResult {
    std::vector<std::unique_ptr<MCMCPolyChoric>> chains;  // kMainChains, states read after the joins
    std::string failure;  // empty when every chain ended normally; else the first failing chain's reason
};

// A chain that throws on its worker is stopped there; the other chains run
// to their end and the failure comes back in the result.
MainStageResult runMainStage(const ChainData& data, double start, double sgm,
                             const ProgressFactory& makeProgress, const WorkerWait& wait);

}  // namespace MyMCMC
