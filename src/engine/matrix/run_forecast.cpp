/*
 * Predicts how long a matrix run will take and words the prediction for the user. forecastRun
 * builds each pair's data as the run would, takes a time per likelihood evaluation for it, and
 * scales that by the evaluations a pair needs. The sum is shared among the threads, but the
 * forecast is never shorter than the slowest pair. Once a run is under way, remainingSeconds works
 * from its actual progress instead.
 */
#include "engine/matrix/run_forecast.h"

#include <tbb/info.h>

#include <algorithm>
#include <cmath>

#include "engine/data_set.h"
#include "engine/run_time_estimate.h"
#include "engine/settings.h"
#include "import/pair_cases.h"
#include "numerics/correlation.h"
#include "numerics/root_finders.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"

namespace matrix {

namespace {

// Every evaluation of one pair on one core: two tuning chains, then the four
// main chains (side by side, but each costs its own core time).
constexpr double kLikelihoodsPerPair = 2.0 * MyMCMC::kTuningIterations
                                       + static_cast<double>(MyMCMC::kMainChains) * MyMCMC::kMainIterations;

// The pair's table as the run would analyse it, or false when the run
// refuses the pair before any chain starts (no cases, an empty end category).
bool pairData(const import::PairCases& cases, engine::DataSet& data)
{
    data.Kx = cases.Kx;
    data.Ky = cases.Ky;
    data.N = cases.N();
    if (data.N < 2 || data.Kx < 2 || data.Ky < 2)
        return false;
    data.X = cases.X;
    data.Y = cases.Y;
    // A variable with a single observed code has no variance and so no finite correlation; such a
    // pair is left out here.
    data.r = cmmn::CalcCor(data.X.data(), data.Y.data(), data.N);
    if (!std::isfinite(data.r))
        return false;
    // Appends the k - 1 thresholds of one variable to `c`; the codes must lie in 1..k, as they
    // index the counts unchecked. Counts 0, 3, 7 are refused at p = 0 and counts 3, 7, 0 at p = 1,
    // but 3, 0, 7 passes with 0.3 twice: an empty category matters only at the ends.
    const auto thresholds = [n = data.N](const std::vector<std::int32_t>& codes, std::int32_t k,
                                         std::vector<double>& c) {
        std::vector<std::int32_t> counts(static_cast<std::size_t>(k), 0);
        for (std::int32_t code : codes)
            ++counts[static_cast<std::size_t>(code - 1)];
        double s = 0.0;
        for (std::int32_t j = 0; j + 1 < k; ++j) {
            s += counts[static_cast<std::size_t>(j)];
            const double p = s / n;
            if (!(p > 0.0 && p < 1.0))
                return false;
            c.push_back(calcC::calc_z_normal(p));
        }
        return true;
    };
    return thresholds(data.X, data.Kx, data.Cx) && thresholds(data.Y, data.Ky, data.Cy);
}

std::string number(double v, int decimals, const platform::RegionalSymbols& symbols)
{
    return platform::formatFixed(v, decimals, symbols);
}

}  // namespace

std::vector<WideItem> wideItems(const import::ItemSet& items)
{
    std::vector<WideItem> wide;
    for (const import::Item& item : items.items)
        if (item.K() > import::kMaxDefaultCategories)
            wide.push_back({item.name, item.K()});
    return wide;
}

// A stop request ends the measuring early, and the forecast then covers just the pairs reached so
// far.
RunForecast forecastRun(const import::ItemSet& items, int jobs, std::stop_token stop)
{
    RunForecast f;
    f.wide = wideItems(items);
    f.threads = runThreads(jobs);
    // One core's time per evaluation: the run shares the cores among pairs,
    // so an evaluation spread over all of them would promise too much.
    engine::Settings settings;
    settings.cells = cmmn::CellEvaluation::Shared;
    double coreSeconds = 0.0;
    const std::size_t n = items.items.size();
    // Written as i + 1 < n because n - 1 would wrap around for an empty set.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n && !stop.stop_requested(); ++j) {
            engine::DataSet data;
            // A refused pair runs no chains, so it adds no time.
            if (!pairData(import::pairCases(items.items[i], items.items[j]), data))
                continue;
            const double perEvaluation = engine::secondsPerLikelihood(data, settings);
            coreSeconds += perEvaluation * kLikelihoodsPerPair;
            f.slowestPair = std::max(f.slowestPair, engine::estimatedRunSeconds(perEvaluation));
        }
    // A pair cannot finish sooner than its own run allows, however many threads there are. With 4
    // threads and a slowest pair of 40 s, 200 core seconds give 50 s, while 100 give 40 s and not
    // 25.
    f.seconds = std::max(coreSeconds / f.threads, f.slowestPair);
    return f;
}

int runThreads(int jobs) { return jobs > 0 ? jobs : std::max(1, tbb::info::default_concurrency()); }

std::optional<double> remainingSeconds(std::size_t done, std::size_t total, double elapsed, int threads)
{
    if (done == 0 || done >= total)
        return std::nullopt;
    // The first pairs run side by side, so when few have finished the others are well advanced
    // too, and dividing by `done` alone would promise far too long a wait. With 8 threads and 2 of
    // 100 pairs done after 10 s, the result is 10 * 98 / 8 = 122.5 s instead of 490 s. From 8
    // finished pairs on it is the plain proportion.
    const std::size_t wave = std::min(total, static_cast<std::size_t>(std::max(1, threads)));
    return elapsed * static_cast<double>(total - done) / static_cast<double>(std::max(done, wave));
}

// Each unit takes over at 1.5 of itself, so the plural is right throughout: 1.5 s rounds to 2
// seconds, 90 s to 2 minutes, and 5400 s reads 1.5 hours.
std::string durationText(double seconds, const platform::RegionalSymbols& symbols)
{
    if (seconds < 1.5)
        return "about 1 second";
    if (seconds < 90.0)
        return "about " + number(std::round(seconds), 0, symbols) + " seconds";
    if (seconds < 5400.0)
        return "about " + number(std::round(seconds / 60.0), 0, symbols) + " minutes";
    return "about " + number(seconds / 3600.0, 1, symbols) + " hours";
}

// Expects at least one wide item, as the sentence is built around their names.
std::string forecastSentence(const RunForecast& forecast, const platform::RegionalSymbols& symbols)
{
    std::string items;
    // Three items are joined as "A (...), B (...) and C (...)".
    for (std::size_t k = 0; k < forecast.wide.size(); ++k)
        items += (k == 0 ? "" : k + 1 == forecast.wide.size() ? " and " : ", ") + forecast.wide[k].name + " ("
                 + platform::formatInteger(forecast.wide[k].categories, symbols) + " categories)";
    const bool one = forecast.wide.size() == 1;
    return "The chosen " + std::string(one ? "item " : "items ") + items + (one ? " has" : " have")
           + " more categories than an answer scale's "
           + platform::formatInteger(import::kMaxDefaultCategories, symbols) + ": the run will take "
           + durationText(forecast.seconds, symbols) + " on "
           + platform::formatInteger(forecast.threads, symbols) + (forecast.threads == 1 ? " thread." : " threads.");
}

}  // namespace matrix
