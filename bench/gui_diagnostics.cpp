// Cost of the diagnostics against the estimation stage they describe, on
// the 5 x 5 taste/price example: the tuning and the four main chains once,
// then every diagnostic from those chains (convergence figures, intervals,
// the ML fit with its curvature and G2), and the two parts on their own.
// The ratio counter is the diagnostics' time over the estimation's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <span>
#include <vector>

#include "engine/diagnostics/diagnostics.h"
#include "engine/diagnostics/draw_columns.h"
#include "engine/diagnostics/monte_carlo_error.h"
#include "engine/diagnostics/rhat.h"
#include "example_data.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Estimated {
    double seconds = 0.0;
    MyMCMC::MainStageResult main;
    std::vector<std::int32_t> counts;
};

const engine::DataSet& example() { return exampleData("taste_price_sjis.txt"); }

Estimated& estimated()
{
    static Estimated e = [] {
        Estimated r;
        const engine::DataSet& d = example();
        const auto t0 = Clock::now();
        const MyMCMC::TuningResult t = MyMCMC::runAdaptiveStage(engine::chainData(d), d.r, nullptr);
        r.main = MyMCMC::runMainStage(engine::chainData(d), t.start, t.sgm, nullptr);
        r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        r.counts.assign(static_cast<std::size_t>(d.Kx * d.Ky), 0);
        for (std::int32_t i = 0; i < d.N; ++i)
            ++r.counts[static_cast<std::size_t>((d.X[i] - 1) * d.Ky + d.Y[i] - 1)];
        return r;
    }();
    return e;
}

std::vector<engine::diagnostics::ChainRun> runs()
{
    std::vector<engine::diagnostics::ChainRun> chains;
    for (const auto& c : estimated().main.chains)
        chains.push_back({std::span<const double>(c->rho + 1, c->NSimu), c->cnt_rho, c->NSimu});
    return chains;
}

engine::diagnostics::TableData table()
{
    const engine::DataSet& d = example();
    return {d.Kx, d.Ky, estimated().counts, d.Cx, d.Cy};
}

void BM_EstimationStage(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(estimated().seconds);
}

void BM_AllDiagnostics(benchmark::State& state)
{
    const auto chains = runs();
    const auto t = table();
    double total = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine::diagnostics::diagnose(chains, t));
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    state.counters["share_of_estimation"] = total / static_cast<double>(n) / estimated().seconds;
}

void BM_ConvergenceFigures(benchmark::State& state)
{
    std::vector<std::span<const double>> spans;
    for (const auto& c : runs())
        spans.push_back(c.draws);
    const auto x = engine::diagnostics::columnsOf(spans);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::diagnostics::rankNormalisedRhat(x));
        benchmark::DoNotOptimize(engine::diagnostics::bulkEss(x));
        benchmark::DoNotOptimize(engine::diagnostics::tailEss(x));
        benchmark::DoNotOptimize(engine::diagnostics::meanMcse(x));
        benchmark::DoNotOptimize(engine::diagnostics::quantileMcse(x, 0.025));
        benchmark::DoNotOptimize(engine::diagnostics::quantileMcse(x, 0.975));
    }
}

void BM_ModelFit(benchmark::State& state)
{
    const auto t = table();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::diagnostics::fitModel(t));
}

}  // namespace

BENCHMARK(BM_EstimationStage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllDiagnostics)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvergenceFigures)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFit)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
