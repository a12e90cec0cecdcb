// The matrix of a 25-item questionnaire (2800 cases, six categories, 300
// pairs) on 1, 2, 4 and all cores: pairs per second and core-seconds per
// pair. The scaling runs take the first ten items (45 pairs) so that the
// one-core run stays within minutes; the whole matrix runs at all cores.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/info.h>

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

void runOn(benchmark::State& state, int items)
{
    const int cores = state.range(0) > 0 ? static_cast<int>(state.range(0)) : tbb::info::default_concurrency();
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(cores));
    const import::ItemSet set = itemSet(items);
    const std::atomic<bool> stop{false};
    double pairs = 0.0, seconds = 0.0;
    for (auto _ : state) {
        const matrix::MatrixRun run = matrix::runMatrix(set, {cores, false}, stop);
        pairs += static_cast<double>(run.pairs.size());
        seconds += run.seconds;
        state.SetIterationTime(run.seconds);
    }
    state.counters["cores"] = cores;
    state.counters["pairs_per_s"] = pairs / seconds;
    state.counters["core_s_per_pair"] = seconds * cores / pairs;
}

void BM_MatrixTenItems(benchmark::State& state) { runOn(state, 10); }
void BM_MatrixWhole(benchmark::State& state) { runOn(state, 25); }

BENCHMARK(BM_MatrixTenItems)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixWhole)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
