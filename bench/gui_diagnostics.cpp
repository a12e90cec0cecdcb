// Cost of the diagnostics against the estimation stage they describe, on
// the 5 x 5 taste/price example: the tuning and the four main chains once,
// then every diagnostic from those chains (convergence figures, intervals,
// the ML fit with its curvature and G2), and the two parts on their own;
// then the comparison with the exact posterior that the window adds (the
// exact posterior and the further Monte Carlo errors). The ratio counters
// are each one's time over the estimation's.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "engine/exact_comparison.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/draw_columns.h"
#include "diagnostics/model_fit.h"
#include "diagnostics/monte_carlo_error.h"
#include "diagnostics/rhat.h"
#include "example_data.h"

namespace {

using Clock = std::chrono::steady_clock;

// The whole analysis as the windows run it (tuning, the main chains on
// their threads, pooling, summary), once.
struct Estimated {
    double seconds = 0.0;
    std::unique_ptr<engine::Analysis> analysis;
};

Estimated& estimated()
{
    static Estimated e = [] {
        Estimated r;
        r.analysis = std::make_unique<engine::Analysis>(exampleData("taste_price_sjis.txt"));
        const auto t0 = Clock::now();
        if (r.analysis->run() != engine::RunEnd::completed)
            throw std::runtime_error("the example's analysis did not complete");
        r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        return r;
    }();
    return e;
}

diagnostics::Columns columns()
{
    diagnostics::Columns x;
    for (const auto& c : estimated().analysis->results()->chains)
        x.push_back(c.states);
    return x;
}

diagnostics::TableData table(const std::vector<std::int32_t>& counts)
{
    const engine::DataSet& d = estimated().analysis->data();
    return {d.Kx, d.Ky, counts, d.Cx, d.Cy};
}

void BM_EstimationStage(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(estimated().seconds);
}

void BM_AllDiagnostics(benchmark::State& state)
{
    const engine::Analysis& analysis = *estimated().analysis;
    double total = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine::diagnose(analysis));
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    state.counters["share_of_estimation"] = total / static_cast<double>(n) / estimated().seconds;
}

void BM_ExactComparison(benchmark::State& state)
{
    const engine::Analysis& analysis = *estimated().analysis;
    const auto figures = engine::diagnose(analysis);
    double total = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine::compareWithExact(analysis, figures));
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    state.counters["share_of_estimation"] = total / static_cast<double>(n) / estimated().seconds;
}

void BM_ConvergenceFigures(benchmark::State& state)
{
    const auto x = columns();
    for (auto _ : state) {
        benchmark::DoNotOptimize(diagnostics::rankNormalisedRhat(x));
        benchmark::DoNotOptimize(diagnostics::bulkEss(x));
        benchmark::DoNotOptimize(diagnostics::tailEss(x));
        benchmark::DoNotOptimize(diagnostics::meanMcse(x));
        benchmark::DoNotOptimize(diagnostics::quantileMcse(x, 0.025));
        benchmark::DoNotOptimize(diagnostics::quantileMcse(x, 0.975));
    }
}

void BM_ModelFit(benchmark::State& state)
{
    const engine::DataSet& d = estimated().analysis->data();
    const auto counts = diagnostics::tableCounts(d.X, d.Y, d.Kx, d.Ky);
    const auto t = table(counts);
    for (auto _ : state)
        benchmark::DoNotOptimize(diagnostics::fitModel(t));
}

}  // namespace

BENCHMARK(BM_EstimationStage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllDiagnostics)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactComparison)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvergenceFigures)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelFit)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
