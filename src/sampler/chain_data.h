// The data every chain of a run is initialised with, borrowed from the
// caller for the duration of a stage (each chain copies what it needs), and
// what every chain of the run shares in how it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "numerics/evaluation.h"
#include "sampler/chain_progress.h"

namespace MyMCMC {

struct ChainData {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::int32_t N = 0;
    const std::int32_t* X = nullptr;  // N codes 1..Kx
    const std::int32_t* Y = nullptr;  // N codes 1..Ky
    const double* Cx = nullptr;       // Kx - 1 thresholds
    const double* Cy = nullptr;       // Ky - 1 thresholds
    // Kx x Ky counts of the cases, row by row; when given, the chains read
    // them instead of X and Y (which may then be null): same chains.
    const std::int32_t* table = nullptr;
};

// Set on every chain of a stage: how cell tables are computed (the same bits
// in every mode), the stop request that ends the chains early, and the seed
// of the user's own that every chain's generator starts from before its
// jumps (none: the generator's fixed seed).
struct ChainSettings {
    cmmn::CellEvaluation cells = cmmn::CellEvaluation::SharedParallel;
    std::stop_token stop;
    std::optional<std::uint32_t> seed = std::nullopt;
};

// Makes the progress of one chain, given the chain's number within its stage
// (the tuning cycle from 1, the main chain from 0). Called on the thread that
// starts the chain; may return null for a silent chain.
using ProgressFactory = std::function<std::unique_ptr<ChainProgress>(std::int32_t index)>;

}  // namespace MyMCMC
