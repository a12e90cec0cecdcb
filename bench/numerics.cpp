// Cost of the innermost operations of a likelihood evaluation: the normal
// distribution function and one cell probability table.

#include <benchmark/benchmark.h>

#include "numerics/cell_table.h"
#include "numerics/normal.h"
#include "numerics/root_finders.h"

namespace {

const double cdf_arguments[] = {0.1, 1.0, 3.0, 6.8};
const char* const cdf_labels[] = {"z = 0.1", "z = 1", "z = 3", "z = 6.8"};

void BM_Cum_NormalKC(benchmark::State& state)
{
    // The series costs one pass per term, so the cost grows with z up to the
    // tail branch above 6.8. The argument is read through a pointer the
    // compiler must assume changed; DoNotOptimize on the double itself was
    // seen to hand the function a wrong argument with g++ 12 at -O3.
    const double* z = &cdf_arguments[state.range(0)];
    for (auto _ : state) {
        benchmark::DoNotOptimize(z);
        double v = cmmn::Cum_NormalKC(*z);
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(cdf_labels[state.range(0)]);
}
BENCHMARK(BM_Cum_NormalKC)->DenseRange(0, 3);

void BM_CalcPxy_5x5(benchmark::State& state)
{
    // Thresholds of a realistic marginal: cumulative proportions
    // 0.1, 0.3, 0.6, 0.85 on both variables.
    const double proportions[4] = {0.1, 0.3, 0.6, 0.85};
    double c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = calcC::calc_z_normal(proportions[i]);
    }
    for (auto _ : state) {
        cmmn::CalcPxy table(0.5, 5, 5, c, c);
        benchmark::DoNotOptimize(table.P[2][2]);
    }
}
BENCHMARK(BM_CalcPxy_5x5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
