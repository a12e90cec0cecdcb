// The engine's own exp and log against the C library's, in one run (this
// benchmark's build of the engine can take either, exp_log_switch.h):
//  - nanoseconds per exp and per log, single calls and batches, on the
//    arguments the engine meets (exp of -x^2/2, log of probabilities);
//  - nanoseconds per value of the batched distribution function, which with
//    the library's exp calls it once per lane;
//  - seconds of the whole analysis (tuning and the four main chains) of each
//    example file, held to one core so that the machine's other load counts
//    less, the fastest of three; and how far its posterior summary moves
//    between the two, in units of the Monte Carlo standard error of the
//    pooled mean, and how many pooled draws differ at all.
#include <benchmark/benchmark.h>

#include <QApplication>


#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "application_main.h"
#include "engine/data_set.h"
#include "example_data.h"
#include "one_core.h"
#include "exp_log_switch/exp_log_switch.h"
#include "numerics/exp_log.h"
#include "numerics/normal_batch.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/posterior_summary.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace sw = cmmn::exp_log_switch;

constexpr std::int32_t kValues = 4096;

std::vector<double> uniforms(double lo, double hi)
{
    std::vector<double> v(kValues);
    std::uint64_t s = 12345;
    for (double& x : v) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        x = lo + (hi - lo) * (static_cast<double>(s >> 11) * 0x1p-53);
    }
    return v;
}

const std::vector<double> expArguments = uniforms(-40.0, 0.0);    // -x^2/2 and the like
const std::vector<double> logArguments = uniforms(1e-12, 1.0);    // probabilities, uniforms
const std::vector<double> cdfArguments = uniforms(-4.0, 4.0);     // distribution-function nodes

void perValue(benchmark::State& state, std::int32_t n)
{
    state.counters["ns_per_value"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

enum class Way { OwnSingle, OwnBatch, CLibrary };

template <double (*Own)(double), void (*OwnBatch)(const double*, double*, std::int32_t), double (*Lib)(double)>
void BM_Function(benchmark::State& state, const std::vector<double>* args, Way way)
{
    std::vector<double> out(kValues);
    for (auto _ : state) {
        const double* x = args->data();
        benchmark::DoNotOptimize(x);
        if (way == Way::OwnBatch) {
            OwnBatch(x, out.data(), kValues);
        } else if (way == Way::OwnSingle) {
            for (std::int32_t i = 0; i < kValues; ++i)
                out[i] = Own(x[i]);
        } else {
            for (std::int32_t i = 0; i < kValues; ++i)
                out[i] = Lib(x[i]);
        }
        benchmark::ClobberMemory();
    }
    perValue(state, kValues);
    if (way == Way::CLibrary) {
        // How many of these arguments the two round differently.
        std::int64_t differing = 0;
        for (const double x : *args)
            differing += Own(x) != Lib(x);
        state.counters["differing_values"] = static_cast<double>(differing);
    }
}

double libExp(double x) { return std::exp(x); }
double libLog(double x) { return std::log(x); }

void BM_DistributionBatch(benchmark::State& state, bool cLibrary)
{
    sw::cLibrary = cLibrary;
    // Chunks of 36, as the integrand of an interval hands them over.
    std::vector<double> out(kValues);
    for (auto _ : state) {
        for (std::int32_t i = 0; i + 36 <= kValues; i += 36)
            cmmn::Cum_NormalKC_batch(cdfArguments.data() + i, out.data() + i, 36);
        benchmark::ClobberMemory();
    }
    sw::cLibrary = false;
    perValue(state, kValues / 36 * 36);
}

// ---- whole analysis --------------------------------------------------------

struct Summary {
    double seconds = 0.0;
    double mean = 0.0;
    double sd = 0.0;
    double q025 = 0.0;
    double q500 = 0.0;
    double q975 = 0.0;
    double mcse = 0.0;  // of the pooled mean, from batch means of each chain
    std::vector<double> pool;
};

std::map<std::string, Summary> summaries;  // "<file>/own", "<file>/c_library"

// 20 batches of 150 states per chain, as the recovery test estimates it.
double batchMeansError(const std::vector<std::unique_ptr<MyMCMC::MCMCPolyChoric>>& chains)
{
    const int batches = 20;
    double variance = 0.0;
    for (const auto& chain : chains) {
        const int length = chain->NSimu / batches;
        std::vector<double> means(batches, 0.0);
        double mean = 0.0;
        for (int b = 0; b < batches; ++b) {
            for (int k = 0; k < length; ++k)
                means[b] += chain->rho[1 + b * length + k];
            means[b] /= length;
            mean += means[b] / batches;
        }
        double spread = 0.0;
        for (double m : means)
            spread += (m - mean) * (m - mean) / (batches - 1);
        variance += spread / batches;
    }
    return std::sqrt(variance) / static_cast<double>(chains.size());
}

void BM_Analysis(benchmark::State& state, const std::string& file, bool cLibrary)
{
    const engine::DataSet& d = exampleData(file);
    const MyMCMC::ChainData cd = engine::chainData(d);
    const OneCore oneCore;
    for (auto _ : state) {
        sw::cLibrary = cLibrary;
        const auto t0 = Clock::now();
        const MyMCMC::TuningResult tuned = MyMCMC::runAdaptiveStage(cd, d.r, nullptr);
        const MyMCMC::MainStageResult main = MyMCMC::runMainStage(cd, tuned.start, tuned.sgm, nullptr);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        sw::cLibrary = false;
        if (main.failure)
            throw std::runtime_error("a main chain failed");
        state.SetIterationTime(seconds);
        Summary s;
        s.seconds = seconds;
        s.mcse = batchMeansError(main.chains);
        const std::vector<double> pool = MyMCMC::poolDraws(main.chains);
        const auto n = static_cast<double>(pool.size());
        double sum = 0.0;
        for (double x : pool)
            sum += x;
        s.mean = sum / n;
        double squares = 0.0;
        for (double x : pool)
            squares += (x - s.mean) * (x - s.mean);
        s.sd = std::sqrt(squares / (n - 1));
        s.q025 = MyMCMC::pooledQuantile(pool, 0.025);
        s.q500 = MyMCMC::pooledQuantile(pool, 0.5);
        s.q975 = MyMCMC::pooledQuantile(pool, 0.975);
        s.pool = pool;
        Summary& kept = summaries[file + (cLibrary ? "/c_library" : "/own")];
        // The fastest of the repetitions; the draws are the same every time.
        if (kept.pool.empty() || s.seconds < kept.seconds)
            kept = s;
        state.counters["mean"] = s.mean;
        state.counters["sd"] = s.sd;
        state.counters["mcse"] = s.mcse;
    }
}

// Own over library time, and each summary's move in units of the larger of
// the two runs' Monte Carlo standard errors of the mean.
void BM_AnalysisShift(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
    }
    const auto o = summaries.find(file + "/own");
    const auto l = summaries.find(file + "/c_library");
    if (o == summaries.end() || l == summaries.end()) {
        state.SkipWithError("run both analyses first");
        return;
    }
    const Summary& a = o->second;
    const Summary& b = l->second;
    const double mcse = std::max(a.mcse, b.mcse);
    state.counters["time_ratio"] = a.seconds / b.seconds;
    std::int64_t differing = 0;
    for (std::size_t i = 0; i < a.pool.size() && i < b.pool.size(); ++i)
        differing += a.pool[i] != b.pool[i];
    state.counters["draws_differing"] = static_cast<double>(differing);
    state.counters["mean_move_mcse"] = std::fabs(a.mean - b.mean) / mcse;
    state.counters["sd_move_mcse"] = std::fabs(a.sd - b.sd) / mcse;
    state.counters["q025_move_mcse"] = std::fabs(a.q025 - b.q025) / mcse;
    state.counters["q500_move_mcse"] = std::fabs(a.q500 - b.q500) / mcse;
    state.counters["q975_move_mcse"] = std::fabs(a.q975 - b.q975) / mcse;
}

// The C library's analysis again, counting how many of its exp, log and pow
// values differ from the engine's own: the draws can agree although many
// values differ.
void BM_AnalysisDifferingValues(benchmark::State& state, const std::string& file)
{
    const engine::DataSet& d = exampleData(file);
    const MyMCMC::ChainData cd = engine::chainData(d);
    const OneCore oneCore;
    for (auto _ : state) {
        sw::cLibrary = true;
        sw::counting = true;
        sw::calls = 0;
        sw::differing = 0;
        const MyMCMC::TuningResult tuned = MyMCMC::runAdaptiveStage(cd, d.r, nullptr);
        const MyMCMC::MainStageResult main = MyMCMC::runMainStage(cd, tuned.start, tuned.sgm, nullptr);
        sw::counting = false;
        sw::cLibrary = false;
        if (main.failure)
            throw std::runtime_error("a main chain failed");
    }
    state.counters["calls"] = static_cast<double>(sw::calls.load());
    state.counters["differing_values"] = static_cast<double>(sw::differing.load());
}

const char* const examples[] = {"large_6x6.txt", "taste_price_sjis.txt", "satisfaction_utf8_bom.txt"};

void registerAll()
{
    const struct {
        const char* name;
        Way way;
    } ways[] = {{"own_single", Way::OwnSingle}, {"own_batch", Way::OwnBatch}, {"c_library", Way::CLibrary}};
    for (const auto& w : ways) {
        benchmark::RegisterBenchmark((std::string("Exp/") + w.name).c_str(),
                                     BM_Function<cmmn::myExp, cmmn::myExpBatch, libExp>, &expArguments, w.way);
        benchmark::RegisterBenchmark((std::string("Log/") + w.name).c_str(),
                                     BM_Function<cmmn::myLog, cmmn::myLogBatch, libLog>, &logArguments, w.way);
    }
    benchmark::RegisterBenchmark("DistributionBatch/own", BM_DistributionBatch, false);
    benchmark::RegisterBenchmark("DistributionBatch/c_library", BM_DistributionBatch, true);
    for (const char* file : examples) {
        const std::string f = file;
        for (const bool lib : {false, true})
            benchmark::RegisterBenchmark(("Analysis/" + f + (lib ? "/c_library" : "/own")).c_str(), BM_Analysis, f,
                                         lib)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("AnalysisShift/" + f).c_str(), BM_AnalysisShift, f)->Iterations(1);
        benchmark::RegisterBenchmark(("AnalysisDifferingValues/" + f).c_str(), BM_AnalysisDifferingValues, f)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
}

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithApplication(argc, argv, registerAll); }
