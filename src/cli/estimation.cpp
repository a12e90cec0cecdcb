// The estimation through today's sampler stages. The chains can only be
// stopped between their progress points (every 200 iterations), by the
// progress throwing, and the pool is the process-wide one: good enough for
// one analysis per process, as the command line makes.
#include "cli/estimation.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>

#include "platform/number_text.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/pooled_draws.h"
#include "sampler/posterior_summary.h"

namespace cli {

namespace {

struct Stopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};

// "\n200/3000" -> 200.
std::int32_t countBefore(const std::string& text)
{
    const std::size_t slash = text.find('/');
    const std::size_t start = text.find_first_of("0123456789");
    if (slash == std::string::npos || start == std::string::npos || start > slash)
        return -1;
    return static_cast<std::int32_t>(std::atol(text.c_str() + start));
}

class DisplayProgress : public MyMCMC::ChainProgress {
public:
    DisplayProgress(ProgressDisplay& display, std::int32_t chain, std::int32_t total,
                    const std::atomic<bool>& stop)
        : display_(display), chain_(chain), total_(total), stop_(stop)
    {
    }
    void open(const std::string&) override { display_.chainReached(chain_, 0, total_); }
    void show(const std::string& text) override
    {
        if (stop_.load())
            throw Stopped();
        if (const std::int32_t done = countBefore(text); done >= 0)
            display_.chainReached(chain_, done, total_);
    }
    void close() override {}

private:
    ProgressDisplay& display_;
    const std::int32_t chain_;
    const std::int32_t total_;
    const std::atomic<bool>& stop_;
};

}  // namespace

struct Estimation::Impl {
    explicit Impl(const app::DataSet& d) : data(d) {}
    const app::DataSet& data;
    std::atomic<bool> stop{false};
};

Estimation::Estimation(const app::DataSet& data) : impl_(std::make_unique<Impl>(data)) {}

Estimation::~Estimation() = default;

void Estimation::requestStop() noexcept { impl_->stop.store(true); }

EstimationOutcome Estimation::run(ProgressDisplay& progress)
{
    EstimationOutcome out;
    const app::DataSet& d = impl_->data;
    const MyMCMC::ChainData data = app::chainData(d);
    auto stopped = [&] {
        out.end = EstimationEnd::cancelled;
        return out;
    };
    MyMCMC::TuningResult tuning;
    progress.beginStage("tuning", 1);
    try {
        tuning = MyMCMC::runAdaptiveStage(
            data, d.r, [&](const std::string&, std::int32_t cycle) -> std::unique_ptr<MyMCMC::ChainProgress> {
                progress.setDetail("cycle " + std::to_string(cycle));
                return std::make_unique<DisplayProgress>(progress, 0, MyMCMC::kTuningIterations, impl_->stop);
            });
    } catch (const Stopped&) {
        return stopped();
    } catch (const std::exception& e) {
        out.failureLine = std::string("The estimation failed: tuning: ") + e.what();
        return out;
    }
    progress.endStage(std::to_string(tuning.cycles) + (tuning.cycles == 1 ? " cycle" : " cycles"));
    out.mainStart = tuning.start;
    out.mainProposalSd = tuning.sgm;

    progress.beginStage("main chains", MyMCMC::kMainChains);
    MyMCMC::MainStageResult main = MyMCMC::runMainStage(
        data, tuning.start, tuning.sgm,
        [&](const std::string&, std::int32_t chain) -> std::unique_ptr<MyMCMC::ChainProgress> {
            return std::make_unique<DisplayProgress>(progress, chain, MyMCMC::kMainIterations, impl_->stop);
        },
        {});
    if (impl_->stop.load())
        return stopped();
    if (!main.failure.empty()) {
        out.failureLine = "The estimation failed: " + main.failure;
        return out;
    }
    MyMCMC::poolDraws(main.chains);
    progress.endStage(std::to_string(cmmn::n_smpls) + " draws");
    for (const auto& c : main.chains)
        out.chains.push_back({std::vector<double>(c->rho + 1, c->rho + 1 + c->NSimu), c->cnt_rho});
    out.summaryLines = MyMCMC::summaryLines();
    const std::vector<double>& s = cmmn::smpls_rho;
    out.posterior = {cmmn::n_smpls, distri::drawMean(s.data(), cmmn::n_smpls), MyMCMC::pooledQuantile(0.25),
                     MyMCMC::pooledQuantile(0.5), MyMCMC::pooledQuantile(0.75), MyMCMC::pooledQuantile(0.025),
                     MyMCMC::pooledQuantile(0.975)};
    out.end = EstimationEnd::completed;
    return out;
}

distri::DensityPass Estimation::densityPass(double kw) const
{
    return distri::computeDensityPass(cmmn::smpls_rho.data(), cmmn::n_smpls, kw);
}

std::vector<std::string> Estimation::passLines(const distri::DensityPass& pass) const
{
    const platform::RegionalSymbols& symbols = platform::userSymbols();
    return {"", "GraphRho was called with kw = " + platform::formatGeneral(pass.kw, symbols),
            "Rho_MAP = " + platform::formatGeneral(pass.rho_MAP, symbols)};
}

}  // namespace cli
