// Every pair of chosen items analysed by the one-pair method, pairs side by
// side on the oneTBB pool; a stop request ends the run within a second and
// keeps the pairs that finished.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "matrix/pair_result.h"
#include "engine/method.h"
#include "import/item_coding.h"
#include "numerics/evaluation.h"

namespace matrix {

struct MatrixSettings {
    int jobs = 0;             // threads of the run's arena; 0: all cores
    bool keepDraws = true;    // false: keep the figures only, not the draws, chains and diagnostics
    // The cell tables of the pairs; every mode gives the same bits. `cells`
    // while more pairs wait to start than the run has threads (each table on
    // its chain's own thread: pair_analysis.h says why), `lastCells` for the
    // pairs that start after that, so that the threads which find no pair
    // left take pieces of their tables.
    cmmn::CellEvaluation cells = cmmn::CellEvaluation::Shared;
    cmmn::CellEvaluation lastCells = cmmn::CellEvaluation::SharedParallel;
    // The pairs to analyse, by pairIndex in ascending order (one shard of a
    // split run); none: every pair.
    std::optional<std::vector<std::size_t>> only = std::nullopt;
    // A seed of the user's own for every pair (engine::Settings::seed).
    std::optional<std::uint32_t> seed = std::nullopt;
    // The chains (every pair the bits of its one-pair run) or the exact
    // posterior (milliseconds a pair, no draws).
    engine::Method method = engine::Method::mcmc;
};

// Called after each pair, from the worker that finished it, one call at a time.
using PairDone = std::function<void(std::size_t done, std::size_t total)>;

struct MatrixRun {
    // (0,1), (0,2) ... (1,2) ...: row after row of the upper triangle; of a
    // run of some pairs only (MatrixSettings::only), those in the same order.
    std::vector<PairResult> pairs;
    bool cancelled = false;
    double seconds = 0.0;           // wall time of the run
};

// Index of pair (i, j), i < j, of n items in MatrixRun::pairs.
std::size_t pairIndex(std::size_t i, std::size_t j, std::size_t n);

// A stop request, from any thread, reaches every pair's analysis at once
// (engine::Analysis::requestStop): the pairs running end as cancelled within
// one cell group of their chains, and the pairs not begun are not started.
MatrixRun runMatrix(const import::ItemSet& items, const MatrixSettings& settings, std::stop_token stop,
                    const PairDone& done = {});

}  // namespace matrix
