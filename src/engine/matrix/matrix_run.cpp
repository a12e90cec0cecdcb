/*
 * Analyses the pairs of an item set in parallel and gathers the results in one list. runMatrix
 * lays out a slot per pair in the order pairIndex computes, then oneTBB tasks fill the slots
 * through analysePair. Each task writes to its own slots; the progress count is shared and changes
 * under a mutex.
 */
#include "engine/matrix/matrix_run.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <chrono>
#include <mutex>

#include "engine/matrix/pair_analysis.h"
#include "import/pair_cases.h"

namespace matrix {

// Needs i < j < n. With n = 4, the pair (1, 3) gives 1 * 6 / 2 + 1 = 4, the fifth after 01, 02, 03
// and 12.
std::size_t pairIndex(std::size_t i, std::size_t j, std::size_t n)
{
    // Rows 0..i-1 of the upper triangle hold (n-1) + (n-2) + ... + (n-i) pairs.
    return i * (2 * n - i - 1) / 2 + (j - i - 1);
}

MatrixRun runMatrix(const import::ItemSet& items, const MatrixSettings& settings,
                    const std::atomic<bool>& stop, const PairDone& done)
{
    const auto started = std::chrono::steady_clock::now();
    const std::size_t n = items.items.size();
    MatrixRun run;
    // The list reaches its full length before any task starts, so the references the tasks hold
    // stay valid. A slot no task reaches keeps the default status, cancelled, and this message.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            PairResult p;
            p.first = i;
            p.second = j;
            p.message = "The analysis was stopped before this pair was started.";
            run.pairs.push_back(std::move(p));
        }

    std::mutex reportMutex;
    std::size_t finished = 0;
    const std::size_t total = run.pairs.size();
    const int threads = settings.jobs > 0 ? settings.jobs : tbb::task_arena::automatic;
    tbb::task_arena arena(threads);
    arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, total, 1), [&](const tbb::blocked_range<std::size_t>& r) {
            for (std::size_t k = r.begin(); k != r.end(); ++k) {
                if (stop.load(std::memory_order_relaxed))
                    return;
                PairResult& p = run.pairs[k];
                const import::PairCases cases = import::pairCases(items.items[p.first], items.items[p.second]);
                analysePair(cases, stop, p);
                // Swapping with an empty vector gives the memory back, which clear() need not do;
                // the figures stay.
                if (!settings.keepDraws) {
                    std::vector<double>().swap(p.draws);
                    std::vector<std::vector<double>>().swap(p.chains);
                    p.diagnostics.reset();
                }
                // The lock is taken after analysePair has returned, so no thread holds it while
                // its chains run, and `done` gets rising counts, one call at a time.
                if (p.status != PairStatus::cancelled) {
                    std::lock_guard<std::mutex> lock(reportMutex);
                    ++finished;
                    if (done)
                        done(finished, total);
                }
            }
        });
    });
    run.cancelled = stop.load();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
}

}  // namespace matrix
