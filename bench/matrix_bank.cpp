// What an item bank costs split over a cluster, from the parts that grow
// with it: one pair's core time by each method, the split of two million
// pairs into shards, and the shard files' writing, reading and merging into
// the three files per pair. The guides' figures for a bank of 2,000 items
// (1,999,000 pairs) come from these.
//
// BM_PairByMethod: the first 10 pairs of the 25-item questionnaire of
// bench_matrix (2800 cases, six categories) on one core; 0 the four chains
// with their diagnostics, density pass and ML fit (what the matrix runs per
// pair), 1 the matrix's exact method (--method exact: the exact posterior,
// its ML figures and G2 test). cpu_s_per_pair.
// BM_SplitBank: the costs of every pair of 2,000 items over 2,000 cases and
// their split into 1,000 shards, as every task of the array computes them.
// BM_MergeBank: N items' pairs (synthetic figures, a warning on every other
// pair) in 16 shard files: writing the shards' text, reading and merging
// them, and the three files' bytes; s_per_million_pairs of each and the
// merge's peak memory per pair (max_rss_bytes_per_pair).
//
//     build/bench/bench_matrix_bank
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include <sys/resource.h>

#include <chrono>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "matrix/definiteness.h"
#include "matrix/matrix_files.h"
#include "matrix/pair_analysis.h"
#include "matrix/shard_file.h"
#include "matrix/shard_merge.h"
#include "matrix/shard_plan.h"
#include "synthetic_questionnaire.h"

namespace {

import::ItemSet questionnaire(int items, int cases, int categories)
{
    const examples::SyntheticQuestionnaire q = examples::syntheticQuestionnaire(items, cases, categories, 0.05);
    import::ItemSet set;
    set.rows = cases;
    for (int k = 0; k < items; ++k) {
        import::Item item;
        item.name = q.names[static_cast<std::size_t>(k)];
        item.column = static_cast<std::size_t>(k);
        item.codes = q.answers[static_cast<std::size_t>(k)];
        for (int c = 1; c <= categories; ++c) {
            item.values.push_back(c);
            item.categories.push_back(std::to_string(c));
        }
        for (std::int32_t code : item.codes)
            item.observed += code != 0 ? 1 : 0;
        set.items.push_back(item);
    }
    return set;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + 1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

void BM_PairByMethod(benchmark::State& state)
{
    const tbb::global_control oneCore(tbb::global_control::max_allowed_parallelism, 1);
    const import::ItemSet set = questionnaire(25, 2800, 6);
    constexpr int kPairs = 10;
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        for (int k = 1; k <= kPairs; ++k) {
            engine::PairTable table = matrix::pairTable(set.items[0], set.items[static_cast<std::size_t>(k)]);
            if (state.range(0) == 0) {
                matrix::PairResult p;
                matrix::analysePair(std::move(table), cmmn::CellEvaluation::Shared, {}, p);
                benchmark::DoNotOptimize(p.figures.mean);
            } else {
                matrix::PairResult p;
                matrix::analysePairExactly(std::move(table), {}, p);
                benchmark::DoNotOptimize(p.figures.mean);
            }
        }
        cpu += cpuSeconds() - before;
    }
    state.counters["cpu_s_per_pair"] = cpu / static_cast<double>(state.iterations() * kPairs);
}

void BM_SplitBank(benchmark::State& state)
{
    // 2,000 items of five answers over 2,000 cases, a twentieth missing.
    import::ItemSet set;
    set.rows = 2000;
    std::mt19937_64 gen(3);
    for (int k = 0; k < 2000; ++k) {
        import::Item item;
        item.values = {1, 2, 3, 4, 5};
        for (int r = 0; r < 2000; ++r)
            item.codes.push_back(gen() % 20 == 0 ? 0 : static_cast<std::int32_t>(gen() % 5 + 1));
        set.items.push_back(item);
    }
    std::size_t shardPairs = 0;
    for (auto _ : state) {
        const auto plan = matrix::planShards(matrix::pairCosts(set), 1000);
        shardPairs = plan[0].size();
    }
    state.counters["pairs_of_shard_0"] = static_cast<double>(shardPairs);
}

matrix::MatrixRun syntheticRun(const import::ItemSet& items)
{
    matrix::MatrixRun run;
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> u(-0.9, 0.9);
    const std::size_t n = items.items.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            matrix::PairResult p;
            p.first = i;
            p.second = j;
            p.N = 2000;
            p.Kx = 5;
            p.Ky = 5;
            p.status = matrix::PairStatus::estimated;
            const double r = u(gen);
            p.figures = {r, 0.02, r - 0.04, r - 0.013, r, r + 0.013, r + 0.04, r - 0.041, r + 0.039, r + 1e-3,
                         1.0 + u(gen) * 1e-3, 3000 + u(gen), 3100 + u(gen), r + 1e-4, 0.021, 17.5 + u(gen), 15, 0.3};
            if ((i + j) % 2 == 0)
                p.warnings.push_back({diagnostics::WarningKind::ExpectedCountsLow, 0.3, 0.2, std::nullopt, 0.5});
            run.pairs.push_back(p);
        }
    return run;
}

void BM_MergeBank(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    import::ItemSet items;
    items.path = "/data/bank.csv";
    items.rows = 2000;
    for (int k = 0; k < n; ++k)
        items.items.push_back({"item" + std::to_string(k), static_cast<std::size_t>(k), {}, {1, 2, 3, 4, 5},
                               {"1", "2", "3", "4", "5"}, 1900});
    const matrix::MatrixRun whole = syntheticRun(items);
    constexpr std::size_t kShards = 16;
    std::vector<std::int64_t> costs;
    for (const matrix::PairResult& p : whole.pairs)
        costs.push_back(matrix::pairCost(p.Kx, p.Ky, p.N));
    const auto plan = matrix::planShards(costs, kShards);
    const matrix::WarningWords words = [](const diagnostics::Warning&) {
        return std::string("Under the fitted model 30.0% of the cells have an expected count below 5, and the "
                           "smallest is 0.5: the p-value of the G2 test is not reliable.");
    };
    double write = 0, read = 0, merge = 0, files = 0;
    std::size_t bytes = 0;
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    for (auto _ : state) {
        std::vector<std::string> texts;
        auto t = Clock::now();
        for (std::size_t s = 0; s < kShards; ++s) {
            matrix::ShardFile shard{s, kShards, "polychoric-bayes", items.path, std::string(64, '0'),
                                    matrix::recordedSettings("mcmc", "pairwise"), 1, items, {}};
            for (std::size_t k : plan[s])
                shard.run.pairs.push_back(whole.pairs[k]);
            texts.push_back(matrix::shardText(shard));
            bytes += texts.back().size();
        }
        write += since(t);
        t = Clock::now();
        std::vector<matrix::NamedShard> shards;
        for (const std::string& text : texts)
            shards.push_back({"shard", std::get<matrix::ShardFile>(matrix::readShardText(text))});
        texts.clear();
        read += since(t);
        t = Clock::now();
        auto merged = matrix::mergeShards(std::move(shards));
        const matrix::MergedRun& m = std::get<matrix::MergedRun>(merged);
        merge += since(t);
        t = Clock::now();
        const auto check = matrix::checkDefiniteness(m.run, m.items.items.size());
        const std::string out[] = {matrix::pairsCsv(m.items, m.run, words), matrix::meansCsv(m.items, m.run),
                                   matrix::matrixJson(m.items, m.run, check, {m.program, m.dataFile, 1, kShards},
                                                      words)};
        files += since(t);
        benchmark::DoNotOptimize(out[0].size());
    }
    const double pairs = static_cast<double>(whole.pairs.size()) * static_cast<double>(state.iterations());
    state.counters["shard_write_s_per_million_pairs"] = write / pairs * 1e6;
    state.counters["shard_read_s_per_million_pairs"] = read / pairs * 1e6;
    state.counters["merge_s_per_million_pairs"] = merge / pairs * 1e6;
    state.counters["files_s_per_million_pairs"] = files / pairs * 1e6;
    state.counters["shard_bytes_per_pair"] = static_cast<double>(bytes) / pairs;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["max_rss_bytes_per_pair"] = static_cast<double>(u.ru_maxrss) * 1024.0 / static_cast<double>(whole.pairs.size());
}

}  // namespace

BENCHMARK(BM_PairByMethod)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SplitBank)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MergeBank)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
