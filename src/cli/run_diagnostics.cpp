/*
 * Repacks the main chains and the data table for diagnose(); a chain's iteration count is the
 * number of its stored states, so the two cannot disagree.
 */
#include "cli/run_diagnostics.h"

namespace cli {

engine::diagnostics::Diagnostics runDiagnostics(const std::vector<ChainRecord>& chains, const app::DataSet& data)
{
    std::vector<engine::diagnostics::ChainRun> runs;
    for (const ChainRecord& c : chains)
        runs.push_back({c.states, c.accepted, static_cast<std::int32_t>(c.states.size())});
    const std::vector<std::int32_t> counts = engine::diagnostics::tableCounts(data.X, data.Y, data.Kx, data.Ky);
    return engine::diagnostics::diagnose(runs, {data.Kx, data.Ky, counts, data.Cx, data.Cy});
}

}  // namespace cli
