// The estimation through the analysis engine: one engine::Analysis, its
// chain counts passed on to the progress display, its numbers and report
// lines read back when it has completed.
#include "cli/estimation.h"

#include <cstdint>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/report_lines.h"
#include "platform/number_text.h"
#include "texts/estimation_text.h"

namespace cli {

namespace {

// Passes one chain's counts to its line on the display. It holds the display by reference, so the
// display must outlive it.
class DisplayChain : public MyMCMC::ChainProgress {
public:
    DisplayChain(ProgressDisplay& display, std::int32_t chain) : display_(display), chain_(chain) {}
    void started() override {}
    void reached(std::int32_t done, std::int32_t total) override { display_.chainReached(chain_, done, total); }
    void ended() override {}

private:
    ProgressDisplay& display_;
    const std::int32_t chain_;
};

// Stages begin with their first chain; the tuning ends when the first main
// chain is made, with as many cycles as the last tuning chain's number.
class DisplayProgress : public engine::Progress {
public:
    explicit DisplayProgress(ProgressDisplay& display) : display_(display) {}

    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId chain) override
    {
        if (chain.stage == engine::Stage::tuning) {
            // Tuning cycles are numbered from 1 but main chains from 0, hence the different tests
            // for the first of each stage.
            if (chain.index == 1)
                display_.beginStage("tuning", 1);
            display_.setDetail("cycle " + std::to_string(chain.index));
            cycles_ = chain.index;
            return std::make_unique<DisplayChain>(display_, 0);
        }
        // Chain 0 has to be the first main chain made; another one made earlier would report while
        // the tuning stage was still open.
        if (chain.index == 0) {
            display_.endStage(std::to_string(cycles_) + (cycles_ == 1 ? " cycle" : " cycles"));
            display_.beginStage("main chains", MyMCMC::kMainChains);
        }
        return std::make_unique<DisplayChain>(display_, chain.index);
    }

private:
    ProgressDisplay& display_;
    std::int32_t cycles_ = 0;
};


// Sets only the seed and leaves the other settings at the engine's defaults.
engine::Settings settingsWith(std::optional<std::uint32_t> seed)
{
    engine::Settings settings;
    settings.seed = seed;
    return settings;
}

}  // namespace

// Holds the engine's analysis for as long as the Estimation lives, because the density passes and
// diagnostics read it after the run.
struct Estimation::Impl {
    Impl(const engine::DataSet& d, std::optional<std::uint32_t> seed) : analysis(d, settingsWith(seed)) {}
    engine::Analysis analysis;
};

Estimation::Estimation(const engine::DataSet& data, std::optional<std::uint32_t> seed)
    : impl_(std::make_unique<Impl>(data, seed))
{
}

// Defined here because the unique_ptr can destroy Impl only where Impl is a complete type.
Estimation::~Estimation() = default;

void Estimation::requestStop() noexcept { impl_->analysis.requestStop(); }

EstimationOutcome Estimation::run(ProgressDisplay& progress)
{
    EstimationOutcome out;
    DisplayProgress display(progress);
    const engine::RunEnd end = impl_->analysis.run(&display);
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    // A cancelled run returns before any result is read, so apart from its end the outcome keeps
    // its default values.
    if (end == engine::RunEnd::cancelled) {
        out.end = EstimationEnd::cancelled;
        return out;
    }
    const engine::Results* r = impl_->analysis.results();
    // Missing results after a run that was not cancelled mean failure, and failure() is then
    // dereferenced without a test.
    if (!r) {
        out.end = EstimationEnd::failed;
        out.failureLine = texts::failureLine(*impl_->analysis.failure(), symbols);
        return out;
    }
    // Closes the main chains stage that DisplayProgress opened when chain 0 was made.
    progress.endStage(std::to_string(r->pooled.size()) + " draws");
    // Incremented before use, so the records count cycles from 1, as the display does.
    std::int32_t cycle = 0;
    for (const MyMCMC::TuningCycle& c : r->tuning.history)
        out.tuning.push_back({++cycle, c.start, c.sgm, c.accepted, MyMCMC::kTuningIterations});
    out.mainStart = r->tuning.start;
    out.mainProposalSd = r->tuning.sgm;
    // The results still belong to the analysis, which densityPass and diagnostics read later, so
    // nothing is moved out of them.
    for (const engine::MainChain& c : r->chains)
        out.chains.push_back({c.states, c.accepted});
    out.summaryLines = engine::summaryLines(r->summary, symbols);
    const MyMCMC::PosteriorSummary& s = r->summary;
    out.posterior = {static_cast<std::int32_t>(r->pooled.size()), s.mean, s.Q1, s.Med, s.Q3, s.L95, s.U95};
    // Set last, once the numbers and lines are filled in; until then the outcome carries its
    // default end, failed.
    out.end = EstimationEnd::completed;
    return out;
}

distri::DensityPass Estimation::densityPass(double kw) const { return impl_->analysis.densityPass(kw); }

// Works from the pass alone, using its bandwidth and its MAP, so the pass need not be computed
// again.
std::vector<std::string> Estimation::passLines(const distri::DensityPass& pass) const
{
    return engine::drawingPassLines(pass.kw, pass.rho_MAP, platform::userSymbols());
}

engine::diagnostics::Diagnostics Estimation::diagnostics() const
{
    return engine::diagnose(impl_->analysis);
}

}  // namespace cli
