// Cost of the generator's hot calls and of the jump made at chain set-up.
#include "random/rnp2to191.h"

#include <benchmark/benchmark.h>

namespace {

void BM_uni(benchmark::State& state)
{
    // Built once outside the timed loop, so set-up is not counted and each pass draws further
    // along the same stream.
    rnp2to191::RNP2to191 g;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.uni());
}
BENCHMARK(BM_uni);

void BM_normal(benchmark::State& state)
{
    rnp2to191::RNP2to191 g;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.normal());
}
BENCHMARK(BM_normal);

void BM_Jump2toj100(benchmark::State& state)
{
    rnp2to191::RNP2to191 g;
    for (auto _ : state) {
        // The state is not reset between passes: each jump starts from where the last one ended.
        g.Jump2toj(100);
        benchmark::DoNotOptimize(g.x1[0]);
    }
}
BENCHMARK(BM_Jump2toj100)->Unit(benchmark::kMicrosecond);

void BM_gamma(benchmark::State& state)
{
    rnp2to191::RNP2to191 g;
    // Benchmark arguments are integers, so they are given in tenths: 5, 10 and 37 become 0.5, 1.0
    // and 3.7.
    const double a = static_cast<double>(state.range(0)) / 10.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g.gamma(a, 1.0));
}
BENCHMARK(BM_gamma)->Arg(5)->Arg(10)->Arg(37);

}  // namespace

BENCHMARK_MAIN();
