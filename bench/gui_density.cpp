// Milliseconds for the numbers of one drawing pass of the graph window:
// 12000 sorted draws of a posterior around 0.5 (sd 0.03), bandwidth 0.005,
// evaluated term by term on one thread and as the window does it.
#include "engine/posterior_density.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

const std::vector<double>& posteriorDraws()
{
    static const std::vector<double> draws = [] {
        std::mt19937_64 gen(12000);
        std::normal_distribution<double> rho(0.5, 0.03);
        std::vector<double> s(12000);
        for (double& v : s)
            v = rho(gen);
        std::sort(s.begin(), s.end());
        return s;
    }();
    return draws;
}

void runPass(benchmark::State& state, engine::GridEvaluation how)
{
    const auto& s = posteriorDraws();
    for (auto _ : state) {
        auto pass = engine::computeDensityPass(s.data(), static_cast<std::int32_t>(s.size()), 0.005, how);
        benchmark::DoNotOptimize(pass.d.data());
        benchmark::DoNotOptimize(pass.rho_MAP);
    }
}

void BM_DensityPassAsWritten(benchmark::State& state) { runPass(state, engine::GridEvaluation::AsWritten); }
void BM_DensityPassFast(benchmark::State& state) { runPass(state, engine::GridEvaluation::Fast); }

}  // namespace

BENCHMARK(BM_DensityPassAsWritten)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DensityPassFast)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
