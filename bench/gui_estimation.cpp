// Wall time of the estimation stage on the 5 x 5 taste/price example (500
// cases): the tuning cycles with their window, the four main chains on their
// threads with posted window updates, and one chain that keeps the current
// state's log-likelihood against one that recomputes it every iteration.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/data_stage.h"
#include "example_data.h"
#include "app/estimation_progress.h"
#include "app/estimation_stage.h"
#include "app/input_file.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/mcmc_polychoric.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

const app::DataSet& example() { return exampleData("taste_price_sjis.txt"); }


const MyMCMC::TuningResult& tuned()
{
    static const MyMCMC::TuningResult t = MyMCMC::runAdaptiveStage(app::chainData(example()), example().r, nullptr);
    return t;
}

void BM_AdaptiveStageWithWindow(benchmark::State& state)
{
    const app::DataSet& d = example();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const MyMCMC::TuningResult r = MyMCMC::runAdaptiveStage(
            app::chainData(d), d.r, [](const std::string&, std::int32_t) {
                return std::unique_ptr<MyMCMC::ChainProgress>(std::make_unique<app::DirectWindowProgress>());
            });
        const double s = secondsSince(t0);
        state.SetIterationTime(s);
        state.counters["cycles"] = r.cycles;
        state.counters["iter_per_s"] = r.cycles * 2000.0 / s;
    }
}

void BM_MainStageFourThreads(benchmark::State& state)
{
    const app::DataSet& d = example();
    const MyMCMC::TuningResult& t = tuned();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MyMCMC::MainStageResult r = MyMCMC::runMainStage(
            app::chainData(d), t.start, t.sgm,
            [](const std::string&, std::int32_t) {
                return std::unique_ptr<MyMCMC::ChainProgress>(std::make_unique<app::PostedWindowProgress>());
            },
            app::waitHandlingEvents);
        const double s = secondsSince(t0);
        if (!r.failure.empty())
            state.SkipWithError(r.failure.c_str());
        state.SetIterationTime(s);
        state.counters["iter_per_s_per_chain"] = 3000.0 / s;
    }
}

double chainSeconds(bool recompute, std::int32_t& accepted)
{
    const app::DataSet& d = example();
    const MyMCMC::TuningResult& t = tuned();
    MyMCMC::MCMCPolyChoric c;
    c.Init("bench", 1, 2000, d.Kx, d.Ky, d.N, d.X.data(), d.Y.data(), t.start, d.Cx.data(), d.Cy.data(), t.sgm);
    c.recompute_current = recompute;
    const auto t0 = Clock::now();
    c.do_mcmc();
    accepted = c.cnt_rho;
    return secondsSince(t0);
}

void BM_OneChainKeepingCurrent(benchmark::State& state)
{
    const bool recompute = state.range(0) != 0;
    for (auto _ : state) {
        std::int32_t accepted = 0;
        const double s = chainSeconds(recompute, accepted);
        state.SetIterationTime(s);
        state.counters["iter_per_s"] = 2000.0 / s;
        state.counters["accepted"] = accepted;
    }
    state.SetLabel(recompute ? "recomputing" : "keeping");
}

void BM_RecomputeOverKeepRatio(benchmark::State& state)
{
    for (auto _ : state) {
        std::int32_t a = 0, b = 0;
        const double keep = chainSeconds(false, a);
        const double fresh = chainSeconds(true, b);
        state.SetIterationTime(keep + fresh);
        state.counters["ratio"] = fresh / keep;
    }
}

void BM_WholeStageWithReport(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        platform::ReportWriter report;
        std::string error;
        report.create(dir.filePath("report.txt").toStdString(), error);
        const auto t0 = Clock::now();
        const app::EstimationOutcome out = app::runEstimationStage(example(), report);
        state.SetIterationTime(secondsSince(t0));
        report.close(error);
        if (!out.ok)
            state.SkipWithError(out.failure.c_str());
    }
}

BENCHMARK(BM_AdaptiveStageWithWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MainStageFourThreads)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_OneChainKeepingCurrent)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_RecomputeOverKeepRatio)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_WholeStageWithReport)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
