#include "matrix/matrix_run.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <stdexcept>

#include "matrix/pair_analysis.h"
#include "matrix/run_forecast.h"
#include "texts/matrix_pair_text.h"

namespace matrix {

namespace {

// The pairs in the order they are started: the largest tables first, so
// that the run does not end with one costly pair on one core while the
// others wait. A pair's cost grows with its cells; pairs of one size keep
// their order.
std::vector<std::size_t> startingOrder(const import::ItemSet& items, const std::vector<PairResult>& pairs)
{
    std::vector<std::size_t> order(pairs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto cells = [&](std::size_t k) {
        return static_cast<std::int64_t>(items.items[pairs[k].first].K()) * items.items[pairs[k].second].K();
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cells(a) > cells(b); });
    return order;
}

}  // namespace

std::size_t pairIndex(std::size_t i, std::size_t j, std::size_t n)
{
    // Rows 0..i-1 of the upper triangle hold (n-1) + (n-2) + ... + (n-i) pairs.
    return i * (2 * n - i - 1) / 2 + (j - i - 1);
}

MatrixRun runMatrix(const import::ItemSet& items, const MatrixSettings& settings, std::stop_token stop,
                    const PairDone& done)
{
    const auto started = std::chrono::steady_clock::now();
    const std::size_t n = items.items.size();
    MatrixRun run;
    std::size_t index = 0;
    auto wanted = settings.only ? settings.only->begin() : std::vector<std::size_t>::const_iterator();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j, ++index) {
            if (settings.only) {
                if (wanted == settings.only->end() || *wanted != index)
                    continue;
                ++wanted;
            }
            PairResult p;
            p.first = i;
            p.second = j;
            p.message = texts::pairStoppedBeforeStartText();
            p.method = settings.method;
            run.pairs.push_back(std::move(p));
        }
    if (settings.only && wanted != settings.only->end())
        throw std::invalid_argument("runMatrix: the pairs to run are not ascending pair indices of these items");
    const std::vector<std::size_t> order = startingOrder(items, run.pairs);

    std::atomic<std::size_t> next{0};
    std::mutex reportMutex;
    std::size_t finished = 0;
    const std::size_t total = run.pairs.size();
    tbb::task_arena arena(runThreads(settings.jobs));
    arena.execute([&] {
        const auto cores = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
        // One task per pair: a pair costs seconds, so the pool's overhead is
        // nothing beside it, and a core that runs out of pairs takes the
        // next one rather than waiting for a chunk of several. The pool
        // splits the range from the middle, so each task takes the next pair
        // of the starting order instead of the pair of its own index.
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, total, 1),
            [&](const tbb::blocked_range<std::size_t>& r) {
                for (std::size_t k = r.begin(); k != r.end(); ++k) {
                    if (stop.stop_requested())
                        return;
                    const std::size_t position = next.fetch_add(1, std::memory_order_relaxed);
                    PairResult& p = run.pairs[order[position]];
                    engine::PairTable table = pairTable(items.items[p.first], items.items[p.second]);
                    if (settings.method == engine::Method::exact) {
                        analysePairExactly(std::move(table), stop, p);
                    } else if (total - position > cores) {
                        analysePair(std::move(table), settings.cells, stop, p, settings.seed);
                    } else {
                        // The run's last pairs: their tuning chains, one
                        // after another, would leave all but a few cores
                        // idle at the end. Their tables are cut for several
                        // cores, and the thread that runs such a pair takes
                        // only that pair's tasks while it waits for them, so
                        // that a waiting table is not held up behind a whole
                        // chain of another pair.
                        tbb::this_task_arena::isolate(
                            [&] { analysePair(std::move(table), settings.lastCells, stop, p, settings.seed); });
                    }
                    if (!settings.keepDraws) {
                        std::vector<double>().swap(p.draws);
                        std::vector<std::vector<double>>().swap(p.chains);
                        p.diagnostics.reset();
                    }
                    if (p.status != PairStatus::cancelled) {
                        std::lock_guard<std::mutex> lock(reportMutex);
                        ++finished;
                        if (done)
                            done(finished, total);
                    }
                }
            },
            tbb::simple_partitioner());
    });
    // A stop that comes after the last pair has finished leaves a whole run:
    // it is cancelled only if some pair was.
    run.cancelled = std::any_of(run.pairs.begin(), run.pairs.end(),
                                [](const PairResult& p) { return p.status == PairStatus::cancelled; });
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
}

}  // namespace matrix
