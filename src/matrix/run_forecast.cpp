#include "matrix/run_forecast.h"

#include <tbb/info.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/data_set.h"
#include "engine/pair_codes.h"
#include "matrix/pair_analysis.h"
#include "engine/run_time_estimate.h"
#include "engine/settings.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"

namespace matrix {

namespace {

// Every evaluation of one pair on one core: two tuning chains, then the four
// main chains (side by side, but each costs its own core time).
constexpr double kLikelihoodsPerPair = 2.0 * MyMCMC::kTuningIterations
                                       + static_cast<double>(MyMCMC::kMainChains) * MyMCMC::kMainIterations;

}  // namespace

RunForecast forecastRun(const import::ItemSet& items, int jobs, std::stop_token stop)
{
    RunForecast f;
    f.wide = import::wideItems(items);
    f.threads = runThreads(jobs);
    // One core's time per evaluation: the run shares the cores among pairs,
    // so an evaluation spread over all of them would promise too much.
    engine::Settings settings;
    settings.cells = cmmn::CellEvaluation::Shared;
    double coreSeconds = 0.0;
    const std::size_t n = items.items.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n && !stop.stop_requested(); ++j) {
            // The table exactly as the run would analyse it; a pair the run
            // refuses before any chain starts costs nothing.
            const auto data = engine::pairDataSet(pairTable(items.items[i], items.items[j]));
            const auto* table = std::get_if<engine::DataSet>(&data);
            if (table == nullptr)
                continue;
            const double perEvaluation = engine::secondsPerLikelihood(*table, settings);
            coreSeconds += perEvaluation * kLikelihoodsPerPair;
            f.slowestPair = std::max(f.slowestPair, engine::estimatedRunSeconds(perEvaluation));
        }
    f.seconds = std::max(coreSeconds / f.threads, f.slowestPair);
    return f;
}

int runThreads(int jobs)
{
    // The pool never runs more threads than the machine's processors (it
    // warns and ignores a larger request), so a larger --jobs gets those.
    const int cores = std::max(1, tbb::info::default_concurrency());
    return jobs > 0 ? std::min(jobs, cores) : cores;
}

std::optional<double> remainingSeconds(std::size_t done, std::size_t total, double elapsed, int threads)
{
    if (done == 0 || done >= total)
        return std::nullopt;
    const std::size_t wave = std::min(total, static_cast<std::size_t>(std::max(1, threads)));
    return elapsed * static_cast<double>(total - done) / static_cast<double>(std::max(done, wave));
}

}  // namespace matrix
