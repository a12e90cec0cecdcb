/*
 * Connects an analysis to the windows twice: while it runs, a chain's progress goes through a
 * window, an optional hook around it and a ChainTextsProgress on top; afterwards takeGraphData
 * copies the results out for the graph window.
 */
#include "app/window_progress.h"

#include "engine/exact_comparison.h"
#include "windows/pooled_draws.h"

namespace app {

namespace {

class WindowProgress : public engine::Progress {
public:
    WindowProgress(QObject* gui, EstimationStageHooks hooks) : gui_(gui), hooks_(std::move(hooks)) {}

    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId chain) override
    {
        std::unique_ptr<ChainTexts> texts = std::make_unique<PostedWindow>(gui_);
        const ProgressWrap& wrap = chain.stage == engine::Stage::tuning ? hooks_.tuning : hooks_.main;
        // An empty hook leaves the window as the direct receiver. A set one takes ownership of it,
        // and only what it returns is told anything.
        if (wrap)
            texts = wrap(std::move(texts), chain.index);
        return std::make_unique<ChainTextsProgress>(std::move(texts), chainCaption(chain));
    }

private:
    QObject* gui_;
    EstimationStageHooks hooks_;
};

}  // namespace

std::unique_ptr<engine::Progress> windowProgress(QObject* gui, const EstimationStageHooks& hooks)
{
    return std::make_unique<WindowProgress>(gui, hooks);
}

// Results and diagnostics are dereferenced untested, so both must exist before the call.
windows::DiagnosticsData takeGraphData(const engine::PairRecord& record, const engine::Analysis& analysis)
{
    const engine::Results& results = *analysis.results();
    cmmn::n_smpls = static_cast<int>(results.pooled.size());
    cmmn::smpls_rho = results.pooled;
    windows::DiagnosticsData data;
    data.figures = *record.diagnostics;
    // A few milliseconds beside the diagnostics, on the same thread.
    data.exact = engine::compareWithExact(analysis, data.figures);
    for (const engine::MainChainFacts& c : record.chains)
        data.chains.push_back(c.states);
    return data;
}

}  // namespace app
