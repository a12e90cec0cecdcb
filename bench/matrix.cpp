// The matrix of a 25-item questionnaire (2800 cases, six categories, 300
// pairs): where one pair's time goes, and how the pairs per second grow with
// the cores.
//
// BM_PairStages: one pair on one core, CPU seconds of each stage (tuning,
// main chains, diagnostics and the ML fit within them, density pass), with
// the matrix's cell tables (0) and with tables cut for several cores (1).
// BM_MatrixTenItems: the first ten items (45 pairs) on 1, 2, 4 and all
// cores of one process; scaling is pairs_per_s over cores times the
// one-core figure of the same run. BM_MatrixProcesses: the same 45 pairs
// shared round-robin among as many one-thread processes, which shows what
// the machine gives for that many cores (clock, memory) without our pool.
// BM_MatrixCopies: as many one-thread processes, each doing the same first
// pairs: no share of the work is larger than another, so its scaling is the
// most that this work can get from that many cores of this machine.
// BM_MatrixTenItemsCutTables: as BM_MatrixTenItems with every cell table cut
// into pieces for several cores; ...WholeTables: with none cut, also not the
// last pairs' (the matrix cuts only those). BM_MatrixWhole: all 300 pairs at
// all cores, its scaling against the ten items' one-core rate.
// core_s_per_pair is wall time x cores / pairs; cpu_s_per_pair the CPU time
// used per pair, which a loaded machine inflates far less.
// On a virtual machine the host may run other guests on the processors it
// lends us, most when all of ours are busy: that time is the guest's steal
// time (/proc/stat). cores_given is the cores less the time stolen from the
// whole machine during the run, and scaling_given the scaling against those.
//
//     taskset -c 2-14 build/bench/bench_matrix
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/task_arena.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "matrix/matrix_run.h"
#include "matrix/pair_analysis.h"
#include "synthetic_questionnaire.h"

extern char** environ;

namespace {

constexpr int kScalingItems = 10;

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

int coresOf(const benchmark::State& state)
{
    return state.range(0) > 0 ? static_cast<int>(state.range(0)) : tbb::info::default_concurrency();
}

double seconds(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// CPU time of the whole process, all threads: unlike wall time it does not
// grow when other programs share the cores.
double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return seconds(u);
}

double childrenCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return seconds(u);
}

// Seconds of all processors' time that the host took for itself since the
// machine started (the steal field of /proc/stat); 0 where it is not told.
double stolenSeconds()
{
    std::ifstream stat("/proc/stat");
    std::string cpu;
    long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    if (!(stat >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal) || cpu != "cpu")
        return 0.0;
    return static_cast<double>(steal) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The one-core pairs per second of this run's first measurement at one core.
std::map<std::string, double>& oneCoreRates()
{
    static std::map<std::string, double> rates;
    return rates;
}

void report(benchmark::State& state, const std::string& kind, int cores, double pairs, double wall, double cpu,
            double stolen)
{
    const double rate = pairs / wall;
    const double given = cores - stolen / wall;
    if (cores == 1)
        oneCoreRates()[kind] = rate;
    state.counters["cores"] = cores;
    state.counters["pairs_per_s"] = rate;
    state.counters["core_s_per_pair"] = wall * cores / pairs;
    state.counters["cpu_s_per_pair"] = cpu / pairs;
    // The share of the cores' time that the run used: below 1 where its
    // threads waited (the end of the run, or another program on the cores).
    state.counters["busy"] = cpu / (wall * cores);
    state.counters["cores_given"] = given;
    if (const auto one = oneCoreRates().find(kind); one != oneCoreRates().end()) {
        state.counters["scaling"] = rate / (one->second * cores);
        state.counters["scaling_given"] = rate / (one->second * given);
    }
}

void runOn(benchmark::State& state, int items, const std::string& kind,
           cmmn::CellEvaluation cells = matrix::MatrixSettings{}.cells,
           cmmn::CellEvaluation lastCells = matrix::MatrixSettings{}.lastCells)
{
    const int cores = coresOf(state);
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(cores));
    const import::ItemSet set = itemSet(items);
    double pairs = 0.0, wall = 0.0;
    const double cpuBefore = processCpuSeconds();
    const double stolenBefore = stolenSeconds();
    for (auto _ : state) {
        const matrix::MatrixRun run = matrix::runMatrix(set, {cores, false, cells, lastCells}, {});
        pairs += static_cast<double>(run.pairs.size());
        wall += run.seconds;
        state.SetIterationTime(run.seconds);
    }
    report(state, kind, cores, pairs, wall, processCpuSeconds() - cpuBefore, stolenSeconds() - stolenBefore);
}

void BM_MatrixTenItems(benchmark::State& state) { runOn(state, kScalingItems, "threads"); }
// Every table cut into pieces for several cores, as a pair alone runs them.
void BM_MatrixTenItemsCutTables(benchmark::State& state)
{
    runOn(state, kScalingItems, "cut tables", cmmn::CellEvaluation::SharedParallel,
          cmmn::CellEvaluation::SharedParallel);
}
// No table cut, also not those of the last pairs.
void BM_MatrixTenItemsWholeTables(benchmark::State& state)
{
    runOn(state, kScalingItems, "whole tables", cmmn::CellEvaluation::Shared, cmmn::CellEvaluation::Shared);
}
void BM_MatrixWhole(benchmark::State& state) { runOn(state, 25, "threads"); }

// A child process's part: the pairs k of the ten items' 45 (in the order of
// the matrix) that `mine` takes, one after another on one thread.
template <class Mine>
int runPairs(Mine mine)
{
    const import::ItemSet set = itemSet(kScalingItems);
    tbb::task_arena arena(1);
    std::size_t k = 0;
    for (std::size_t i = 0; i < set.items.size(); ++i)
        for (std::size_t j = i + 1; j < set.items.size(); ++j, ++k)
            if (mine(k))
                arena.execute([&] {
                    matrix::PairResult p;
                    matrix::analysePair(matrix::pairTable(set.items[i], set.items[j]),
                                        matrix::MatrixSettings{}.cells, {}, p);
                    benchmark::DoNotOptimize(p.figures.mean);
                });
    return 0;
}

// BM_MatrixProcesses' child: pairs slice, slice + slices, slice + 2 slices ...
int runSlice(int slice, int slices)
{
    return runPairs([&](std::size_t k) { return static_cast<int>(k % static_cast<std::size_t>(slices)) == slice; });
}

// BM_MatrixCopies' child: the first `count` pairs.
int runFirst(int count)
{
    return runPairs([&](std::size_t k) { return k < static_cast<std::size_t>(count); });
}

constexpr int kCopiedPairs = 5;

// Runs `cores` children of this program at once, child c with the argument
// childArgument(c), and reports them as `pairs` pairs under `kind`.
template <class ChildArgument>
void runProcesses(benchmark::State& state, const std::string& kind, double pairs, ChildArgument childArgument)
{
    const int cores = coresOf(state);
    double wall = 0.0;
    const double cpuBefore = childrenCpuSeconds();
    const double stolenBefore = stolenSeconds();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        std::vector<pid_t> children;
        for (int c = 0; c < cores; ++c) {
            std::string argument = childArgument(c, cores);
            char program[] = "/proc/self/exe";
            char* argv[] = {program, argument.data(), nullptr};
            pid_t pid = 0;
            if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
                state.SkipWithError("could not start a process");
                break;
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("a process failed");
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        wall += s;
        state.SetIterationTime(s);
    }
    report(state, kind, cores, pairs, wall, childrenCpuSeconds() - cpuBefore, stolenSeconds() - stolenBefore);
}

void BM_MatrixProcesses(benchmark::State& state)
{
    runProcesses(state, "processes", kScalingItems * (kScalingItems - 1) / 2, [](int c, int cores) {
        return "--pair-slice=" + std::to_string(c) + "/" + std::to_string(cores);
    });
}

void BM_MatrixCopies(benchmark::State& state)
{
    runProcesses(state, "copies", kCopiedPairs * coresOf(state),
                 [](int, int) { return "--first-pairs=" + std::to_string(kCopiedPairs); });
}

// Marks the moment each stage of one analysis begins: the engine asks for a
// chain's progress just before it starts that chain.
class StageClock : public engine::Progress {
public:
    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId chain) override
    {
        if (chain.stage == engine::Stage::main && chain.index == 0)
            mainBegins = processCpuSeconds();
        return nullptr;
    }
    double mainBegins = 0.0;
};

void BM_PairStages(benchmark::State& state)
{
    const cmmn::CellEvaluation cells =
        state.range(0) == 0 ? matrix::MatrixSettings{}.cells : cmmn::CellEvaluation::SharedParallel;
    const import::ItemSet set = itemSet(2);
    auto data = engine::pairDataSet(matrix::pairTable(set.items[0], set.items[1]));
    tbb::task_arena arena(1);
    double tuning = 0.0, main = 0.0, diagnostics = 0.0, fit = 0.0, density = 0.0;
    for (auto _ : state) {
        arena.execute([&] {
            engine::Analysis analysis(std::get<engine::DataSet>(data), matrix::pairSettings(cells));
            StageClock clock;
            const double t0 = processCpuSeconds();
            if (analysis.run(&clock) != engine::RunEnd::completed)
                state.SkipWithError("the analysis did not complete");
            const double t1 = processCpuSeconds();
            const diagnostics::Diagnostics d = engine::diagnose(analysis);
            const double t2 = processCpuSeconds();
            const engine::DataSet& ds = analysis.data();
            // A pair of the matrix keeps its table, not its cases.
            const auto counts =
                ds.table.empty() ? diagnostics::tableCounts(ds.X, ds.Y, ds.Kx, ds.Ky) : ds.table;
            benchmark::DoNotOptimize(diagnostics::fitModel({ds.Kx, ds.Ky, counts, ds.Cx, ds.Cy, cells}));
            const double t3 = processCpuSeconds();
            benchmark::DoNotOptimize(analysis.densityPass(matrix::kMapBandwidth));
            const double t4 = processCpuSeconds();
            benchmark::DoNotOptimize(d.rhat);
            tuning += clock.mainBegins - t0;
            main += t1 - clock.mainBegins;
            diagnostics += t2 - t1;
            fit += t3 - t2;
            density += t4 - t3;
        });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["tuning_s"] = tuning / n;
    state.counters["main_chains_s"] = main / n;
    state.counters["diagnostics_s"] = diagnostics / n;
    state.counters["of_which_ml_fit_s"] = fit / n;
    state.counters["density_pass_s"] = density / n;
    state.counters["pair_s"] = (tuning + main + diagnostics + density) / n;
}

BENCHMARK(BM_PairStages)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixTenItems)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixTenItemsCutTables)->Arg(1)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixTenItemsWholeTables)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixProcesses)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixCopies)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MatrixWhole)->Arg(0)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], "--pair-slice=", 13) == 0) {
        const char* end = argv[1] + std::strlen(argv[1]);
        int slice = 0, slices = 0;
        const auto a = std::from_chars(argv[1] + 13, end, slice);
        if (a.ec != std::errc() || a.ptr == end || *a.ptr != '/')
            return 2;
        const auto b = std::from_chars(a.ptr + 1, end, slices);
        if (b.ec != std::errc() || b.ptr != end || slices < 1)
            return 2;
        return runSlice(slice, slices);
    }
    if (argc == 2 && std::strncmp(argv[1], "--first-pairs=", 14) == 0) {
        const char* end = argv[1] + std::strlen(argv[1]);
        int count = 0;
        const auto a = std::from_chars(argv[1] + 14, end, count);
        if (a.ec != std::errc() || a.ptr != end || count < 1)
            return 2;
        return runFirst(count);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
