/*
 * Turns a finished analysis into the input of diagnostics::diagnose: one run per main chain and
 * one table with its thresholds, with the depth-limit hits summed over the chains.
 */
#include "engine/analysis_diagnostics.h"

#include <stdexcept>
#include <vector>

namespace engine {

diagnostics::Diagnostics diagnose(const Analysis& analysis)
{
    const Results* results = analysis.results();
    if (!results)
        throw std::logic_error("diagnostics need a completed analysis");
    const DataSet& d = analysis.data();
    std::vector<diagnostics::ChainRun> chains;
    std::int64_t hits = 0;
    for (const MainChain& c : results->chains) {
        chains.push_back({c.states, c.accepted, static_cast<std::int32_t>(c.states.size())});
        hits += c.depthLimitHits;
    }
    // A pair of the matrix brings its counts but no codes, so X and Y are tallied just when no
    // table was given.
    const std::vector<std::int32_t> counts = d.table.empty() ? diagnostics::tableCounts(d.X, d.Y, d.Kx, d.Ky) : d.table;
    return diagnostics::diagnose(chains, {d.Kx, d.Ky, counts, d.Cx, d.Cy, analysis.settings().cells}, hits);
}

}  // namespace engine
