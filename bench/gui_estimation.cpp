// Wall time of the estimation stage on the 5 x 5 taste/price example (500
// cases): the tuning cycles with their window, the four main chains on their
// threads with posted window updates, and one chain that keeps the current
// state's log-likelihood against one that recomputes it every iteration.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "application_main.h"
#include "engine/data_stage.h"
#include "example_data.h"
#include "app/estimation_progress.h"
#include "app/run_controller.h"
#include "app/window_progress.h"
#include "engine/pair_run.h"
#include "engine/input_file.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/mcmc_polychoric.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The data is read on the first call only. Later calls return a reference into exampleData's
// static cache, so it stays valid for the whole process.
const engine::DataSet& example() { return exampleData("taste_price_sjis.txt"); }


// The tuning runs once, on the first call, and its result is kept for the benchmarks that need a
// tuned start. The callers fetch it before they start their clock; a first call inside a timed
// section would add the whole tuning to the figure.
const MyMCMC::TuningResult& tuned()
{
    static const MyMCMC::TuningResult t = MyMCMC::runAdaptiveStage(engine::chainData(example()), example().r, nullptr);
    return t;
}

// Progress windows as the window front end makes them, updated through the
// event loop of this (GUI) thread.
MyMCMC::ProgressFactory windows(engine::Stage stage)
{
    // The stage is captured by value because the factory is called after this function has
    // returned. qApp is read at each of those calls, so the application must exist by then; main
    // creates it before the benchmarks run.
    return [stage](std::int32_t index) -> std::unique_ptr<MyMCMC::ChainProgress> {
        return std::make_unique<app::ChainTextsProgress>(std::make_unique<app::PostedWindow>(qApp),
                                                         app::chainCaption({stage, index}));
    };
}

void BM_AdaptiveStageWithWindow(benchmark::State& state)
{
    const engine::DataSet& d = example();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const MyMCMC::TuningResult r = MyMCMC::runAdaptiveStage(
            engine::chainData(d), d.r, windows(engine::Stage::tuning));
        // Delivered before the clock is read, so that the cost of the window updates counts
        // towards the stage.
        QCoreApplication::processEvents();  // the windows' queued texts
        const double s = secondsSince(t0);
        state.SetIterationTime(s);
        state.counters["cycles"] = r.cycles;
        // Iterations over all cycles: 6 cycles in 2 s give 3 times kTuningIterations per second.
        state.counters["iter_per_s"] = r.cycles * static_cast<double>(MyMCMC::kTuningIterations) / s;
    }
}

void BM_MainStageFourThreads(benchmark::State& state)
{
    const engine::DataSet& d = example();
    const MyMCMC::TuningResult& t = tuned();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MyMCMC::MainStageResult r = MyMCMC::runMainStage(
            engine::chainData(d), t.start, t.sgm, windows(engine::Stage::main));
        QCoreApplication::processEvents();
        const double s = secondsSince(t0);
        if (r.failure)
            state.SkipWithError("a main chain failed");
        state.SetIterationTime(s);
        // The chains run side by side, so the iterations of one chain are divided by the wall time
        // they share.
        state.counters["iter_per_s_per_chain"] = static_cast<double>(MyMCMC::kMainIterations) / s;
    }
}

// Times do_mcmc alone: the data, the tuned start and Init come before the clock starts. Both
// settings of recompute get the same start, step and iteration count, so their times can be
// compared directly.
double chainSeconds(bool recompute, std::int32_t& accepted)
{
    const engine::DataSet& d = example();
    const MyMCMC::TuningResult& t = tuned();
    MyMCMC::MCMCPolyChoric c;
    c.Init("bench", 1, MyMCMC::kTuningIterations, d.Kx, d.Ky, d.N, d.X.data(), d.Y.data(), t.start, d.Cx.data(), d.Cy.data(), t.sgm);
    c.recompute_current = recompute;
    const auto t0 = Clock::now();
    c.do_mcmc();
    accepted = c.cnt_rho;
    return secondsSince(t0);
}

void BM_OneChainKeepingCurrent(benchmark::State& state)
{
    // Argument 0 keeps the current state's log-likelihood, 1 recomputes it.
    const bool recompute = state.range(0) != 0;
    for (auto _ : state) {
        std::int32_t accepted = 0;
        const double s = chainSeconds(recompute, accepted);
        state.SetIterationTime(s);
        state.counters["iter_per_s"] = static_cast<double>(MyMCMC::kTuningIterations) / s;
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
        // Above 1 means keeping pays: 3 s recomputing against 2 s keeping gives 1.5.
        state.counters["ratio"] = fresh / keep;
    }
}

// The chains' progress in their windows; the run's report holds its summary.
class WindowAnswers : public engine::RunFrontEnd {
public:
    explicit WindowAnswers(QObject* gui) : progress_(app::windowProgress(gui)) {}
    std::string problemLine(const engine::RunProblem&) override { return "The estimation failed."; }
    // The pointer is borrowed: progress_ keeps ownership, so it is valid only while this object
    // lives.
    engine::Progress* progress() override { return progress_.get(); }

private:
    std::unique_ptr<engine::Progress> progress_;
};

void BM_WholeStageWithReport(benchmark::State& state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        platform::ReportWriter report;
        report.create(dir.filePath("report.txt").toStdString());
        const auto t0 = Clock::now();
        app::RunController controller;
        WindowAnswers answers(&controller);
        QEventLoop loop;
        // Connected before the start, so that the end of the run cannot be missed.
        QObject::connect(&controller, &app::RunController::finished, &loop, &QEventLoop::quit);
        engine::PairRunOptions options;
        options.bandwidths.clear();
        controller.start(std::make_unique<engine::PairRun>(example(), options, answers, &report));
        // The loop is entered only while the run still has steps to take. With a run already done,
        // the quit could have come before exec, where it has no effect, and exec would then wait
        // for a signal that is not repeated.
        if (controller.run()->next() != engine::PairRun::Step::done)
            loop.exec();
        state.SetIterationTime(secondsSince(t0));
        if (controller.run()->record().end != engine::PairEnd::completed)
            state.SkipWithError("the estimation did not complete");
    }
}

BENCHMARK(BM_AdaptiveStageWithWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MainStageFourThreads)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_OneChainKeepingCurrent)->Arg(0)->Arg(1)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_RecomputeOverKeepRatio)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_WholeStageWithReport)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// No beforeRun is needed, as the BENCHMARK lines above register everything during static
// initialisation.
int main(int argc, char** argv) { return runBenchmarksWithApplication(argc, argv); }
