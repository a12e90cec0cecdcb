// The matrix of a 25-item questionnaire (2800 cases, six categories, 300
// pairs) on 1, 2, 4 and all cores: pairs per second and core-seconds per
// pair. The scaling runs take the first ten items (45 pairs) so that the
// one-core run stays within minutes; the whole matrix runs at all cores.
// core_s_per_pair is wall time x cores / pairs; cpu_s_per_pair the CPU time
// the process used per pair, which a loaded machine inflates far less.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/info.h>

#include <sys/resource.h>

#include <atomic>

#include "engine/matrix/matrix_run.h"
#include "synthetic_questionnaire.h"

namespace {

import::ItemSet itemSet(int items)
{
    const examples::SyntheticQuestionnaire q = examples::syntheticQuestionnaire(25, 2800, 6, 0.0);
    import::ItemSet set;
    set.rows = 2800;
    for (int k = 0; k < items; ++k) {
        import::Item item;
        item.name = q.names[static_cast<std::size_t>(k)];
        item.column = static_cast<std::size_t>(k);
        item.codes = q.answers[static_cast<std::size_t>(k)];
        for (int c = 1; c <= 6; ++c) {
            item.values.push_back(c);
            item.categories.push_back(std::to_string(c));
        }
        item.observed = 2800;
        set.items.push_back(item);
    }
    return set;
}

// CPU time of the whole process, all threads: unlike wall time it does not
// grow when other programs share the cores.
double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void runOn(benchmark::State& state, int items)
{
    const int cores = state.range(0) > 0 ? static_cast<int>(state.range(0)) : tbb::info::default_concurrency();
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(cores));
    const import::ItemSet set = itemSet(items);
    const std::atomic<bool> stop{false};
    double pairs = 0.0, seconds = 0.0;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const matrix::MatrixRun run = matrix::runMatrix(set, {cores, false}, stop);
        pairs += static_cast<double>(run.pairs.size());
        seconds += run.seconds;
        state.SetIterationTime(run.seconds);
    }
    state.counters["cores"] = cores;
    state.counters["pairs_per_s"] = pairs / seconds;
    state.counters["core_s_per_pair"] = seconds * cores / pairs;
    state.counters["cpu_s_per_pair"] = (processCpuSeconds() - cpuBefore) / pairs;
}

void BM_MatrixTenItems(benchmark::State& state) { runOn(state, 10); }
void BM_MatrixWhole(benchmark::State& state) { runOn(state, 25); }

BENCHMARK(BM_MatrixTenItems)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixWhole)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
