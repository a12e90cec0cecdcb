// The one-pair analysis as the matrix runs it: the same data checks,
// thresholds, tuning, four main chains, pooled draws and density pass as a
// one-pair run of a file holding the pair's complete cases. Everything the
// matrix takes from the single-pair method passes through this one file.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

#include "engine/data_set.h"
#include "engine/exact_posterior.h"
#include "matrix/pair_result.h"
#include "engine/method.h"
#include "engine/settings.h"
#include "engine/pair_codes.h"
#include "import/item_coding.h"

namespace matrix {

// The default bandwidth of the density pass, whose MAP the matrix reports.
inline constexpr double kMapBandwidth = 0.005;

// A pair of items as the matrix holds it while it runs: the table of the
// rows where both answers are present, and the correlation of their codes in
// the rows' order; not the cases themselves (2 x 4 bytes each, for every
// pair under way), which no report of the matrix lists.
engine::PairTable pairTable(const import::Item& first, const import::Item& second);

// How each pair's analysis uses the machine while many pairs run side by
// side (none of it changes a bit of the results): the main chains are tasks
// of the pool, and the cell tables are computed as `cells` says. The
// matrix's default, CellEvaluation::Shared, computes each table on its
// chain's own thread, group after group: the pairs and chains already keep
// every core busy, and cutting a table into pieces for several cores costs
// the values that the cells beside each cut would have shared, and a pool
// task of a few microseconds for each piece.
// With a seed of the user's own, every pair's chains start from it as a
// one-pair run with that seed does.
engine::Settings pairSettings(cmmn::CellEvaluation cells = cmmn::CellEvaluation::Shared,
                              std::optional<std::uint32_t> seed = std::nullopt);

// Fills N, Kx, Ky, status, message, figures and draws. The four main chains
// run as tasks of the calling thread's oneTBB arena. A stop request ends the
// analysis within one cell group, as cancelled.
void analysePair(engine::PairTable table, cmmn::CellEvaluation cells, std::stop_token stop, PairResult& out,
                 std::optional<std::uint32_t> seed = std::nullopt);

// The same pair by the exact method (engine/exact_posterior.h) from the same
// data set: the figures without R-hat and ESS, the warnings of the model's
// fit, and no draws. A stop request before it begins cancels it; once begun
// it takes milliseconds.
void analysePairExactly(engine::PairTable table, std::stop_token stop, PairResult& out);

// The posterior analysePairExactly summarises, from the same data set, for a
// view of the pair's density; nothing where the data refuse the analysis or
// it fails.
std::optional<engine::ExactPosterior> exactPairPosterior(engine::PairTable table);

}  // namespace matrix
