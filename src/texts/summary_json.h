// One pair's record (engine/pair_record.h) as JSON, the one writer of it:
// the command line's summary file and the document the R and Python
// packages read share every part under the same keys. The summary file's
// layout (every number a JSON number, a value that is not finite null):
//
//   { "format": "polychoric-bayes summary", "format_version": 1,
//     "program": {"name", "version"}, "input": path, ["seed",]
//     "method": "mcmc" or "exact",
//     "data": {"N", "Kx", "Ky", "names": [first, second], "pearson_r",
//              "cumulative_proportions": {"x": [...], "y": [...]},
//              "thresholds": {"x": [...], "y": [...]}},
//     "tuning": {"cycles": [{"cycle", "start", "proposal_sd", "iterations",
//                            "accepted", "acceptance_rate"}...],
//                "main_start", "main_proposal_sd"},
//     "chains": [{"chain", "iterations", "accepted", "acceptance_rate"}...],
//     "posterior": {"draws", "mean", "quartiles": {"q1", "median", "q3"},
//                   "interval_95": {"lower", "upper"}},
//     "passes": [{"kw", "rho_map"}...],
//     "diagnostics": {"rhat", "ess_bulk", "ess_tail", "mcse_mean", "mcse_q2.5",
//                     "mcse_q97.5", "sd", "hpd_lower", "hpd_upper", "ml_estimate",
//                     "ml_se", "ml_at_boundary", "g2", "df", "p_value",
//                     "smallest_expected_count",
//                     "depth_limit_hits": {"ml_table", "chains"}, "chain_means": [...],
//                     "warnings": [{"kind", "value", "limit", "chain", "text"}...]} }
//
// By the exact method there are no "tuning", "chains" or "passes": the
// posterior's figures are exact, "rho_map" after them is its mode, the
// draws (12,000) are the exact draws, and rhat, ess_bulk, ess_tail and the
// mcse figures are null, chain_means empty.
//
// A diagnostic the draws leave undefined (chains that never moved) is null;
// p_value is null without degrees of freedom (a 2 x 2 table).
// smallest_expected_count is the least N p over the table's cells at
// ml_estimate, the figure the G2 test's doubt rests on. "chain" is in
// a warning about one chain only. The texts use a decimal point.
//
// Later additions only add keys; no key changes its meaning.
#pragma once

#include <string>

#include "engine/pair_record.h"

namespace texts {

struct SummaryHead {
    std::string programVersion;
    std::string inputPath;  // absolute, as the report's first line names it
};

// The summary file as UTF-8 text, indented, ending with a line feed. Bytes
// in the names that are not UTF-8 become U+FFFD.
std::string summaryJson(const engine::PairRecord& record, const SummaryHead& head);

// What the R and Python packages hand their language of one pair: "status",
// "message", then the method, data, tuning, chains, posterior, passes (by
// the exact method rho_map instead of the three) and diagnostics as the
// summary file has them, "summary_lines" (the closing lines the command
// line prints) and the seed, on one line.
std::string pairJson(const engine::PairRecord& record);

}  // namespace texts
