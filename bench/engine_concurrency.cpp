// Two analyses at once in one process against the same two one after the
// other, on the 6 x 6 and 5 x 5 example files: the wall-time ratio
// (at once / one after the other) in one run, with the main chains on their
// own threads and as tasks of the oneTBB pool. Below 1 means running them
// side by side pays; the bits are the same either way (tests/engine).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "engine/analysis.h"
#include "engine/data_stage.h"
#include "engine/input_file.h"
#include "platform/report_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::DataSet load(const std::string& file)
{
    const std::string path = std::string(POLYCHORIC_EXAMPLES_DIR) + "/" + file;
    auto first = engine::readFirstPass(path);
    if (!std::holds_alternative<engine::InputHeader>(first))
        throw std::runtime_error("cannot read " + path);
    const std::string head = (std::filesystem::temp_directory_path() / "engine_concurrency_head.txt").string();
    platform::ReportWriter report;
    engine::SecondPass fin;
    const engine::InputHeader& header = std::get<engine::InputHeader>(first);
    if (report.create(head))
        throw std::runtime_error("cannot create " + head);
    if (fin.open(path, header.encoding))
        throw std::runtime_error("cannot open " + path);
    engine::DataStageOutcome out = engine::runDataStage(header, fin, report);
    report.close();
    std::filesystem::remove(head);
    if (out.end != engine::DataStageEnd::ready)
        throw std::runtime_error(file + " is not ready for estimation");
    return std::move(out.data);
}

const engine::DataSet& first()
{
    static const engine::DataSet d = load("large_6x6.txt");
    return d;
}
const engine::DataSet& second()
{
    static const engine::DataSet d = load("taste_price_sjis.txt");
    return d;
}

double seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double oneAfterTheOther(const engine::Settings& s)
{
    const auto t0 = Clock::now();
    engine::Analysis a(first(), s), b(second(), s);
    a.run();
    b.run();
    if (!a.results() || !b.results())
        throw std::runtime_error("an analysis did not complete");
    return seconds(t0);
}

double atOnce(const engine::Settings& s)
{
    const auto t0 = Clock::now();
    engine::Analysis a(first(), s), b(second(), s);
    std::thread ta([&a] { a.run(); });
    std::thread tb([&b] { b.run(); });
    ta.join();
    tb.join();
    if (!a.results() || !b.results())
        throw std::runtime_error("an analysis did not complete");
    return seconds(t0);
}

void BM_TwoAnalysesAtOnceOverOneAfterTheOther(benchmark::State& state)
{
    engine::Settings settings;
    settings.mainChains = state.range(0) == 0 ? engine::MainChainRunner::ownThreads : engine::MainChainRunner::taskPool;
    double serial = 0.0, parallel = 0.0;
    for (auto _ : state) {
        const double s = oneAfterTheOther(settings);
        const double p = atOnce(settings);
        serial += s;
        parallel += p;
        state.SetIterationTime(s + p);
    }
    state.counters["one_after_other_s"] = serial / static_cast<double>(state.iterations());
    state.counters["at_once_s"] = parallel / static_cast<double>(state.iterations());
    state.counters["ratio"] = parallel / serial;
    state.SetLabel(state.range(0) == 0 ? "main chains on own threads" : "main chains as pool tasks");
}

BENCHMARK(BM_TwoAnalysesAtOnceOverOneAfterTheOther)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
