// What the levers buy, on the 6 x 6 example (2800 cases, rho near 0.75) and
// the 5 x 5 taste/price example (500 cases), all in one run:
//  - nanoseconds per integrand evaluation, node by node and batched, over the
//    nodes the integrator actually visits for each example's cell table;
//  - microseconds per cell table for every way of computing its cells;
//  - wall seconds of the tuning stage, the main stage and one drawing pass,
//    for the product's levers, the batched levers before shared cells, and on
//    one core the shared cells, the batched cells and the written code, with
//    their ratios to the written code and the share of the cores kept busy;
//  - a check that every estimation pooled the written code's bits;
//  - in a build configured with POLYCHORIC_COUNT_DISTRIBUTION_VALUES=ON, the
//    distribution values each estimation computed (its times mean nothing).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "application_main.h"
#include "engine/data_stage.h"
#include "example_data.h"
#include "one_core.h"
#include "engine/input_file.h"
#include "numerics/adaptive_gl.h"
#include "numerics/bivariate_integrands.h"
#include "numerics/cell_integrand.h"
#include "numerics/cell_table.h"
#include "numerics/distribution_count.h"
#include "numerics/kept_densities.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/mcmc_polychoric.h"
#include "sampler/posterior_summary.h"
#include "engine/posterior_density.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// User plus system CPU seconds of the whole process.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

const double cores = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));

const engine::DataSet& example(const std::string& file) { return exampleData(file); }

const char* const examples[] = {"large_6x6.txt", "taste_price_sjis.txt"};

// ---- integrand evaluations -------------------------------------------------

// Forwards to F and keeps every batch of nodes the integrator asks for.
template <class F>
struct Recorder {
    const F* f;
    std::vector<std::vector<double>>* batches;
    double operator()(double v) const { return (*f)(v); }
    void batch(const double* v, double* r, std::int32_t n) const
    {
        batches->emplace_back(v, v + n);
        f->batch(v, r, n);
    }
};

// One function object with the node batches of its cells.
struct Workload {
    std::function<void(const std::vector<double>&, double*)> single;
    std::function<void(const std::vector<double>&, double*)> batched;
    std::vector<std::vector<double>> batches;
};

template <class F>
void record(std::vector<Workload>& out, const F& f, double lower, double upper)
{
    Workload w;
    Recorder<F> rec{&f, &w.batches};
    myLib::TAdaptiveGL<Recorder<F>> gl(&rec, cmmn::quadrature_acc, cmmn::quadrature_maxdepth);
    gl.integral(lower, upper);
    w.single = [f](const std::vector<double>& v, double* r) {
        for (std::size_t i = 0; i < v.size(); ++i)
            r[i] = f(v[i]);
    };
    w.batched = [f](const std::vector<double>& v, double* r) {
        f.batch(v.data(), r, static_cast<std::int32_t>(v.size()));
    };
    out.push_back(std::move(w));
}

// Every cell of the example's table at its correlation of the codes, with the
// integrand and interval that the table's own dispatch picks for it.
std::vector<Workload> cellWorkloads(const engine::DataSet& d)
{
    std::vector<Workload> out;
    for (std::int32_t k = 1; k <= d.Kx; ++k)
        for (std::int32_t h = 1; h <= d.Ky; ++h)
            cmmn::withCellIntegrand(d.r, d.Kx, d.Ky, d.Cx.data(), d.Cy.data(), k, h,
                                    [&](const auto& f, double lower, double upper) { record(out, f, lower, upper); });
    return out;
}

std::map<std::string, double> nsPerEvaluation;  // "<file>/scalar", "<file>/batched"

void BM_IntegrandEvaluation(benchmark::State& state, const std::string& file, bool batched)
{
    const std::vector<Workload> work = cellWorkloads(example(file));
    std::size_t values = 0;
    for (const Workload& w : work)
        for (const auto& b : w.batches)
            values += b.size();
    double out[64];
    double total = 0.0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Workload& w : work)
            for (const auto& b : w.batches) {
                (batched ? w.batched : w.single)(b, out);
                benchmark::DoNotOptimize(out[0]);
            }
        const double s = secondsSince(t0);
        state.SetIterationTime(s);
        total += s;
        ++rounds;
    }
    const double ns = total * 1e9 / (static_cast<double>(values) * rounds);
    nsPerEvaluation[file + (batched ? "/batched" : "/scalar")] = ns;
    state.counters["ns_per_value"] = ns;
    state.counters["values_per_table"] = static_cast<double>(values);
}

void BM_IntegrandSpeedup(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
    }
    const auto s = nsPerEvaluation.find(file + "/scalar");
    const auto b = nsPerEvaluation.find(file + "/batched");
    if (s == nsPerEvaluation.end() || b == nsPerEvaluation.end()) {
        state.SkipWithError("run the integrand evaluations first");
        return;
    }
    state.counters["scalar_over_batched"] = s->second / b->second;
}

// ---- whole estimation and drawing pass ------------------------------------

struct Timing {
    double tuning = 0.0;  // wall seconds
    double main = 0.0;
    double pass = 0.0;    // median of five drawing passes
    double busy = 0.0;  // CPU seconds over wall seconds of the estimation, in cores
    std::int64_t values = 0;  // distribution values, in a counting build
    std::vector<double> pool;
    std::vector<double> grid;
};

// The ways an estimation is run here, the first one the product's.
struct Variant {
    const char* name;
    cmmn::CellEvaluation cells;
    engine::GridEvaluation grid;
    bool oneCore;
};
const Variant variants[] = {
    {"all_levers", cmmn::CellEvaluation::SharedParallel, engine::GridEvaluation::Fast, false},
    {"batched_levers", cmmn::CellEvaluation::Fast, engine::GridEvaluation::Fast, false},
    {"one_core_shared", cmmn::CellEvaluation::Shared, engine::GridEvaluation::AsWritten, true},
    {"one_core_batched", cmmn::CellEvaluation::Batched, engine::GridEvaluation::AsWritten, true},
    {"one_core_as_written", cmmn::CellEvaluation::AsWritten, engine::GridEvaluation::AsWritten, true},
};

std::map<std::string, Timing> timings;  // "<file>/<variant>"

Timing estimate(const engine::DataSet& d, const Variant& v)
{
    const MyMCMC::ChainData cd = engine::chainData(d);
    Timing t;
    std::optional<OneCore> oneCore;
    if (v.oneCore)
        oneCore.emplace();
    const MyMCMC::ChainSettings chains{v.cells, {}};
    const std::int64_t values0 = cmmn::distributionValuesSoFar();
    const double cpu0 = cpuSeconds();
    auto t0 = Clock::now();
    const MyMCMC::TuningResult tuned = MyMCMC::runAdaptiveStage(cd, d.r, nullptr, chains);
    t.tuning = secondsSince(t0);
    t0 = Clock::now();
    MyMCMC::MainStageResult main = MyMCMC::runMainStage(cd, tuned.start, tuned.sgm, nullptr, chains);
    if (main.failure)
        throw std::runtime_error("a main chain failed");
    t.pool = MyMCMC::poolDraws(main.chains);
    t.main = secondsSince(t0);
    t.busy = (cpuSeconds() - cpu0) / (t.tuning + t.main);
    t.values = cmmn::distributionValuesSoFar() - values0;
    oneCore.reset();

    std::vector<double> passes;
    for (int i = 0; i < 5; ++i) {
        t0 = Clock::now();
        const engine::DensityPass p =
            engine::computeDensityPass(t.pool.data(), static_cast<std::int32_t>(t.pool.size()), 0.005, v.grid);
        passes.push_back(secondsSince(t0));
        t.grid = p.d;
    }
    std::sort(passes.begin(), passes.end());
    t.pass = passes[2];
    return t;
}

void BM_Estimation(benchmark::State& state, const std::string& file, const Variant& v)
{
    const engine::DataSet& d = example(file);
    for (auto _ : state) {
        // The reference is the written code on one core: cells and grid
        // points one after another with scalar nodes, and the tuning chains
        // and the four main chains' threads all held to one core. It uses the
        // written serial loops rather than a one-thread limit on the task
        // pool: after such a limit had been in force, later runs here were
        // seen to get fewer of the pool's workers.
        const Timing t = estimate(d, v);
        state.SetIterationTime(t.tuning + t.main);
        state.counters["tuning_s"] = t.tuning;
        state.counters["main_s"] = t.main;
        state.counters["estimation_s"] = t.tuning + t.main;
        state.counters["pass_ms"] = t.pass * 1e3;
        state.counters["busy_cores"] = t.busy;
        state.counters["busy_share"] = t.busy / cores;
        if (cmmn::kDistributionValuesCounted)
            state.counters["distribution_values"] = static_cast<double>(t.values);
        timings[file + "/" + v.name] = t;
    }
}

// Every variant against the written code on one core, and the two ways of
// computing cells on one core against each other; all of them must have
// pooled the same bits and drawn the same grid.
void BM_EstimationRatios(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
    }
    const auto w = timings.find(file + "/one_core_as_written");
    if (w == timings.end()) {
        state.SkipWithError("run the estimations first");
        return;
    }
    const auto bits = [](const std::vector<double>& v) {
        std::vector<std::uint64_t> b;
        for (const double x : v)
            b.push_back(std::bit_cast<std::uint64_t>(x));
        return b;
    };
    const Timing& ref = w->second;
    for (const Variant& v : variants) {
        const auto f = timings.find(file + "/" + v.name);
        if (f == timings.end() || f == w)
            continue;
        const Timing& l = f->second;
        if (bits(ref.pool) != bits(l.pool) || bits(ref.grid) != bits(l.grid)) {
            state.SkipWithError((std::string(v.name) + " did not give the written code's bits").c_str());
            return;
        }
        const std::string n = v.name;
        state.counters[n + "/tuning_ratio"] = l.tuning / ref.tuning;
        state.counters[n + "/main_ratio"] = l.main / ref.main;
        state.counters[n + "/estimation_ratio"] = (l.tuning + l.main) / (ref.tuning + ref.main);
        state.counters[n + "/pass_ratio"] = l.pass / ref.pass;
        if (cmmn::kDistributionValuesCounted)
            state.counters[n + "/values_ratio"] = static_cast<double>(l.values) / static_cast<double>(ref.values);
    }
    const auto s = timings.find(file + "/one_core_shared");
    const auto b = timings.find(file + "/one_core_batched");
    if (s != timings.end() && b != timings.end()) {
        const double shared = s->second.tuning + s->second.main;
        const double batched = b->second.tuning + b->second.main;
        state.counters["one_core_shared_over_batched"] = shared / batched;
        if (cmmn::kDistributionValuesCounted)
            state.counters["values_shared_over_batched"] =
                static_cast<double>(s->second.values) / static_cast<double>(b->second.values);
    }
    state.counters["cores"] = cores;
}

// ---- one cell table ----------------------------------------------------------

// Microseconds per cell table of the example's thresholds, over correlations
// around the example's as the chains visit them, for one way of computing
// the cells; the shared ways keep their densities from table to table as a
// chain does. Run on the calling thread, so the serial ways measure one core.
void BM_CellTable(benchmark::State& state, const std::string& file, cmmn::CellEvaluation how)
{
    const engine::DataSet& d = example(file);
    std::int64_t tables = 0;
    double sink = 0.0;
    cmmn::KeptDensities kept;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            const double rho = d.r + 0.05 * std::sin(i * 0.37);
            const cmmn::CalcPxy t(rho, d.Kx, d.Ky, d.Cx.data(), d.Cy.data(), how, &kept);
            sink += t.P[0][0];
        }
        tables += 50;
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(tables);
}

void registerAll()
{
    for (const char* file : examples) {
        const std::string f = file;
        for (const bool batched : {false, true})
            benchmark::RegisterBenchmark(("IntegrandEvaluation/" + f + (batched ? "/batched" : "/scalar")).c_str(),
                                         BM_IntegrandEvaluation, f, batched)
                ->UseManualTime()
                ->MinTime(1.0)
                ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("IntegrandSpeedup/" + f).c_str(), BM_IntegrandSpeedup, f)->Iterations(1);
    }
    const std::pair<const char*, cmmn::CellEvaluation> cellWays[] = {
        {"as_written", cmmn::CellEvaluation::AsWritten}, {"batched", cmmn::CellEvaluation::Batched},
        {"shared", cmmn::CellEvaluation::Shared},        {"fast", cmmn::CellEvaluation::Fast},
        {"shared_parallel", cmmn::CellEvaluation::SharedParallel},
    };
    for (const char* file : examples) {
        const std::string f = file;
        for (const auto& [name, how] : cellWays)
            benchmark::RegisterBenchmark(("CellTable/" + f + "/" + name).c_str(), BM_CellTable, f, how)
                ->MinTime(1.0)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMicrosecond);
    }
    for (const char* file : examples) {
        const std::string f = file;
        // The runs on all cores first: after a run held to one core the task
        // pool was seen to give the tuning thread fewer workers for a while.
        for (const Variant& v : variants)
            benchmark::RegisterBenchmark(("Estimation/" + f + "/" + v.name).c_str(), BM_Estimation, f, v)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("EstimationRatios/" + f).c_str(), BM_EstimationRatios, f)->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) { return runBenchmarksWithApplication(argc, argv, registerAll); }
