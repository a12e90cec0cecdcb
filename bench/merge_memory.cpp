// Peak memory of the real `polychoric-bayes merge` on an item bank: the
// shard files of N items' pairs (synthetic figures, a warning on every other
// pair, as bench_matrix_bank's) are written straight from their structures,
// nothing estimated, then each program given merges them in a child process
// of its own; its peak resident set (wait4's rusage) and wall time are
// reported, and whether its three files are byte for byte the first
// program's. The child's address space is limited (LIMIT_GB, default 8), so
// that a merge that would take the shared machine's memory is stopped and
// reported as such rather than taking it.
//
//     build/bench/bench_merge_memory N SHARDS OLD/polychoric-bayes build/polychoric-bayes
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "matrix/shard_file.h"
#include "matrix/shard_plan.h"

namespace {

std::string versionOf(const std::string& program)
{
    std::string text;
    if (std::FILE* p = popen((program + " --version").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            text += buffer;
        pclose(p);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The figures of pair k, from k alone: every shard is made without the others.
matrix::PairResult syntheticPair(std::size_t i, std::size_t j, std::size_t k)
{
    matrix::PairResult p;
    p.first = i;
    p.second = j;
    p.N = 2000;
    p.Kx = 5;
    p.Ky = 5;
    p.status = matrix::PairStatus::estimated;
    const double u = static_cast<double>((k * 2654435761u) % 1000003) / 1000003.0;  // in [0, 1)
    const double r = 1.8 * u - 0.9;
    p.figures = {r, 0.02, r - 0.04, r - 0.013, r, r + 0.013, r + 0.04, r - 0.041, r + 0.039, r + 1e-3,
                 1.0 + u * 1e-3, 3000 + u, 3100 + u, r + 1e-4, 0.021, 17.5 + u, 15, 0.3};
    if ((i + j) % 2 == 0)
        p.warnings.push_back({diagnostics::WarningKind::ExpectedCountsLow, 0.3, 0.2, std::nullopt, 0.5});
    return p;
}

void writeShards(const std::filesystem::path& prefix, std::size_t n, std::size_t count, const std::string& program)
{
    import::ItemSet items;
    items.path = "/data/bank.csv";
    items.rows = 2000;
    for (std::size_t k = 0; k < n; ++k)
        items.items.push_back({"item" + std::to_string(k), k, {}, {1, 2, 3, 4, 5}, {"1", "2", "3", "4", "5"}, 1900});
    const std::size_t total = n * (n - 1) / 2;
    const std::vector<std::int64_t> costs(total, matrix::pairCost(5, 5, 2000));
    const auto plan = matrix::planShards(costs, count);
    std::vector<std::pair<std::size_t, std::size_t>> itemsOf;
    itemsOf.reserve(total);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            itemsOf.emplace_back(i, j);
    for (std::size_t s = 0; s < count; ++s) {
        matrix::ShardFile shard{s, count, program, items.path, std::string(64, '0'),
                                matrix::recordedSettings("mcmc", "pairwise"), 1, items, {}};
        shard.run.seconds = 1.5;
        for (std::size_t k : plan[s])
            shard.run.pairs.push_back(syntheticPair(itemsOf[k].first, itemsOf[k].second, k));
        std::ofstream(prefix.string() + ".shard-" + std::to_string(s) + "-of-" + std::to_string(count) + ".json",
                      std::ios::binary)
            << matrix::shardText(shard);
    }
}

std::string bytesOf(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s N SHARDS PROGRAM [PROGRAM...]\n", argv[0]);
        return 2;
    }
    const std::size_t n = std::stoul(argv[1]);
    const std::size_t count = std::stoul(argv[2]);
    const char* limit = std::getenv("LIMIT_GB");
    const rlim_t limitBytes = static_cast<rlim_t>(limit ? std::stod(limit) : 8.0) * (rlim_t{1} << 30);
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("bench-merge-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    writeShards(work / "bank", n, count, versionOf(argv[3]));
    std::printf("%zu items, %zu pairs, %zu shards (%.0f MB of shard files)\n", n, n * (n - 1) / 2, count,
                [&] {
                    double bytes = 0;
                    for (const auto& e : std::filesystem::directory_iterator(work))
                        bytes += static_cast<double>(e.file_size());
                    return bytes / 1e6;
                }());
    const char* endings[] = {"-pairs.csv", "-matrix.csv", ".json"};
    for (int a = 3; a < argc; ++a) {
        const std::string out = (work / ("merged" + std::to_string(a))).string();
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            const rlimit space{limitBytes, limitBytes};
            setrlimit(RLIMIT_AS, &space);
            std::vector<std::string> args = {argv[a], "merge"};
            for (std::size_t s = 0; s < count; ++s)
                args.push_back((work / "bank").string() + ".shard-" + std::to_string(s) + "-of-" + std::to_string(count)
                               + ".json");
            args.insert(args.end(), {"--out", out, "--quiet"});
            std::vector<char*> list;
            for (std::string& s : args)
                list.push_back(s.data());
            list.push_back(nullptr);
            execv(argv[a], list.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::string same = "";
        if (done && a > 3) {
            bool all = true;
            for (const char* e : endings)
                all = all && bytesOf(out + e) == bytesOf((work / "merged3").string() + e);
            same = all ? ", files identical to program 1's" : ", FILES DIFFER from program 1's";
        }
        std::printf("%d: %s: peak RSS %.0f MB, %.1f s%s%s\n", a - 2, argv[a], static_cast<double>(usage.ru_maxrss) / 1024.0,
                    seconds, done ? "" : ", stopped (exit status or signal; the address-space limit?)", same.c_str());
        std::fflush(stdout);
    }
    std::filesystem::remove_all(work);
    return 0;
}
