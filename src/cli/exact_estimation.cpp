/*
 * Computes the exact posterior in one go and fills the same EstimationOutcome that the chains' run
 * gives, so a caller can read either alike. A failure returns early with only its end and its line
 * set.
 */
#include "cli/exact_estimation.h"

#include <algorithm>

#include "engine/exact_draws.h"
#include "engine/exact_fit.h"
#include "engine/exact_pass.h"
#include "engine/exact_run.h"
#include "engine/report_lines.h"
#include "platform/number_text.h"
#include "texts/estimation_text.h"

namespace cli {

ExactEstimation estimateExactly(const engine::DataSet& data, std::optional<std::uint32_t> seed)
{
    ExactEstimation out;
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    std::variant<engine::ExactPosterior, engine::Failure> run = engine::runExactPosterior(data);
    if (const engine::Failure* failure = std::get_if<engine::Failure>(&run)) {
        out.outcome.end = EstimationEnd::failed;
        out.outcome.failureLine = texts::failureLine(*failure, symbols);
        return out;
    }
    const engine::ExactPosterior& post = std::get<engine::ExactPosterior>(run);
    // A correlation lies between -1 and 1, so starting from the opposite ends lets the draws
    // replace both: draws from 0.2 to 0.6 leave 0.2 and 0.6.
    double smallest = 1.0;
    double largest = -1.0;
    for (std::vector<double>& draws : engine::exactDraws(post, seed)) {
        smallest = std::min(smallest, *std::min_element(draws.begin(), draws.end()));
        largest = std::max(largest, *std::max_element(draws.begin(), draws.end()));
        // The range is taken before the move empties draws, and the count below is read from the
        // stored record. No proposals are made, so the accepted count is 0.
        out.outcome.chains.push_back({std::move(draws), 0});
        out.outcome.posterior.draws += static_cast<std::int32_t>(out.outcome.chains.back().states.size());
    }
    out.outcome.summaryLines = engine::exactSummaryLines(post, symbols);
    const MyMCMC::PosteriorSummary s = engine::exactSummary(post);
    // This replaces the whole struct, so the count summed in the loop is handed back in.
    out.outcome.posterior = {out.outcome.posterior.draws, s.mean, s.Q1, s.Med, s.Q3, s.L95, s.U95};
    out.mode = post.mode;
    out.diagnostics = engine::exactDiagnostics(data, post);
    out.pass = engine::exactDensityPass(post, smallest, largest);
    out.outcome.end = EstimationEnd::completed;
    return out;
}

}  // namespace cli
