// One run of one pair from codes in memory, with no report: the data set
// (engine/pair_codes.h), the analysis (engine/analysis.h), the drawing passes
// the graph window makes and the diagnostics, gathered into one PairRecord.
// The R and Python packages run a pair through it; a front end that reads a
// file makes the same DataSet in its data stage and can hand it to runPair's
// second form, so that every front end reads one record.
//
//     engine::PairRecord r = engine::runPair(codes, {.keepDraws = true}, stop.get_token());
//     if (r.end == engine::PairEnd::completed) r.posterior.mean, r.diagnostics->rhat ...
#pragma once

#include <stop_token>
#include <vector>

#include "engine/data_set.h"
#include "engine/method.h"
#include "engine/pair_codes.h"
#include "engine/pair_record.h"
#include "engine/progress.h"
#include "engine/settings.h"

namespace engine {

// The graph window's opening bandwidth: the pass whose MAP a run reports.
inline constexpr double kOpeningBandwidth = 0.005;

struct PairRunOptions {
    // The chains, or the exact posterior, which has no bandwidths, runner or
    // cell mode and ignores them (the seed chooses its draws' streams).
    Method method = Method::mcmc;
    bool keepDraws = false;  // keep each main chain's states (or exact draws) in the record
    std::vector<double> bandwidths{kOpeningBandwidth};  // the drawing passes, in order
    Settings settings;
};

// Blocks on the calling thread (the main chains on their own threads or pool
// tasks, as the settings say; the exact method on the calling thread alone). A stop request, from any thread, ends the run
// as cancelled within one cell group of the chains. `progress` may be null
// and must outlive the call.
PairRecord runPair(PairCodes codes, const PairRunOptions& options = {}, std::stop_token stop = {},
                   Progress* progress = nullptr);

// The same from a data set a data stage has made (thresholds included).
PairRecord runPair(DataSet data, const PairRunOptions& options, std::stop_token stop = {},
                   Progress* progress = nullptr);

}  // namespace engine
