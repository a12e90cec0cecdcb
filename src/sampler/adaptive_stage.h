// Tuning of the proposal scale: short chains from the same random numbers,
// each starting at the previous one's mean, until one accepts between 30%
// and 50% of its proposals.
#pragma once

#include <cstdint>
#include <vector>

#include "sampler/chain_data.h"

namespace MyMCMC {

// One tuning chain: what it started from and how many proposals it accepted.
struct TuningCycle {
    double start = 0.0;
    double sgm = 0.0;
    std::int32_t accepted = 0;  // of kTuningIterations
};

struct TuningResult {
    double start = 0.0;         // mean of the last cycle's draws
    double sgm = 0.0;           // proposal standard deviation for the main chains
    std::int32_t cycles = 0;
    std::vector<TuningCycle> history;  // one entry per cycle, in order
};

inline constexpr std::int32_t kTuningIterations = 2000;
inline constexpr double kInitialSgm = 0.1;

// Runs the cycles on the calling thread. Has no limit on the number of
// cycles; the starting value r must be a number. A chain's failure, and
// ChainStopped on a stop request, propagate.
TuningResult runAdaptiveStage(const ChainData& data, double r, const ProgressFactory& makeProgress,
                              const ChainSettings& settings = {});

}  // namespace MyMCMC
