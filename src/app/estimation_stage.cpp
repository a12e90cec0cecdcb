#include "app/estimation_stage.h"

#include "app/estimation_progress.h"
#include "sampler/estimation.h"

namespace app {

namespace {

// The chains index the codes and thresholds without checks; data that the
// data stage should have refused must not reach them.
std::string inconsistency(const DataSet& d)
{
    if (d.Kx < 2 || d.Ky < 2)
        return "each variable needs at least two categories";
    if (d.N < 0 || d.X.size() != static_cast<std::size_t>(d.N) || d.Y.size() != static_cast<std::size_t>(d.N))
        return "the number of cases does not match the codes";
    if (d.Cx.size() != static_cast<std::size_t>(d.Kx - 1) || d.Cy.size() != static_cast<std::size_t>(d.Ky - 1))
        return "the number of thresholds does not match the categories";
    for (std::int32_t i = 0; i < d.N; ++i)
        if (d.X[i] < 1 || d.X[i] > d.Kx || d.Y[i] < 1 || d.Y[i] > d.Ky)
            return "a category code lies outside its range";
    return {};
}

template <class Progress>
MyMCMC::ProgressFactory windowFactory(const ProgressWrap& wrap)
{
    return [wrap](const std::string&, std::int32_t index) -> std::unique_ptr<MyMCMC::ChainProgress> {
        std::unique_ptr<MyMCMC::ChainProgress> p = std::make_unique<Progress>();
        return wrap ? wrap(std::move(p), index) : std::move(p);
    };
}

}  // namespace

EstimationOutcome runEstimationStage(const DataSet& data, platform::ReportWriter& report,
                                     const EstimationStageHooks& hooks)
{
    EstimationOutcome outcome;
    std::string reason = inconsistency(data);
    MyMCMC::EstimationResult result;
    if (reason.empty()) {
        MyMCMC::EstimationSetup setup;
        setup.tuningProgress = windowFactory<DirectWindowProgress>(hooks.tuning);
        setup.mainProgress = windowFactory<PostedWindowProgress>(hooks.main);
        setup.wait = waitHandlingEvents;
        result = MyMCMC::runEstimation(chainData(data), data.r, setup);
        reason = result.failure;
    }
    if (!result.ok) {
        outcome.failure = "The estimation failed: " + reason;
        report.writeLine(outcome.failure);
        return outcome;
    }
    for (const std::string& line : result.summary)
        report.writeLine(line);
    outcome.ok = true;
    return outcome;
}

}  // namespace app
