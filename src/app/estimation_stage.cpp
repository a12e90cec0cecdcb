/*
 * Joins the run controller to the chain windows at the start of a run and to the report at its
 * end. Starting hands the controller a factory that yields one progress object per chain;
 * finishing reads the controller's analysis and takes either the failure path, which returns
 * early, or the success path. The pooled draws leave through the cmmn globals, the other figures
 * in the returned outcome.
 */
#include "app/estimation_stage.h"

#include "engine/analysis_diagnostics.h"
#include "engine/exact_comparison.h"
#include "engine/report_lines.h"
#include "platform/number_text.h"
#include "texts/estimation_text.h"
#include "windows/pooled_draws.h"

namespace app {

namespace {

class WindowProgress : public engine::Progress {
public:
    WindowProgress(QObject* gui, EstimationStageHooks hooks) : gui_(gui), hooks_(std::move(hooks)) {}

    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId chain) override
    {
        std::unique_ptr<ChainTexts> texts = std::make_unique<PostedWindow>(gui_);
        // An empty hook leaves the window's texts as they are; a set one takes ownership of them
        // and may return something else.
        const ProgressWrap& wrap = chain.stage == engine::Stage::tuning ? hooks_.tuning : hooks_.main;
        if (wrap)
            texts = wrap(std::move(texts), chain.index);
        return std::make_unique<ChainTextsProgress>(std::move(texts), chainCaption(chain));
    }

private:
    QObject* gui_;
    // Held by value: chains ask for their progress after the caller's hooks, possibly a default
    // argument, are gone.
    EstimationStageHooks hooks_;
};

}  // namespace

std::unique_ptr<engine::Progress> windowProgress(QObject* gui, const EstimationStageHooks& hooks)
{
    return std::make_unique<WindowProgress>(gui, hooks);
}

bool startEstimationStage(RunController& controller, const engine::DataSet& data,
                          const EstimationStageHooks& hooks, engine::Settings settings)
{
    // The controller doubles as `gui`, so windows are made on the thread it belongs to.
    return controller.start(data, settings, windowProgress(&controller, hooks));
}

EstimationOutcome finishEstimationStage(const RunController& controller, platform::ReportWriter& report)
{
    EstimationOutcome outcome;
    const engine::Analysis* analysis = controller.analysis();
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    const engine::Results* results = analysis ? analysis->results() : nullptr;
    if (!results) {
        // Without a recorded failure, even a missing analysis counts as cancelled.
        if (analysis && analysis->failure()) {
            outcome.failure = texts::failureLine(*analysis->failure(), symbols);
        } else {
            outcome.cancelled = true;
            outcome.failure = engine::stoppedLine();
        }
        report.writeLine(outcome.failure);
        return outcome;
    }
    for (const std::string& line : engine::summaryLines(results->summary, symbols))
        report.writeLine(line);
    // The graph window's draws: the one place that writes them.
    cmmn::n_smpls = static_cast<int>(results->pooled.size());
    cmmn::smpls_rho = results->pooled;
    // Comes before the exact comparison, which takes these figures as input.
    outcome.diagnostics.figures = engine::diagnose(*analysis);
    // A few milliseconds beside the diagnose above, on the same thread.
    outcome.diagnostics.exact = engine::compareWithExact(*analysis, outcome.diagnostics.figures);
    for (const engine::MainChain& c : results->chains)
        outcome.diagnostics.chains.push_back(c.states);
    outcome.ok = true;
    return outcome;
}

}  // namespace app
