// The exact posterior of one pair against the chains on the same pair, in
// one run on one core: the 6 x 6 example of 2,800 cases, the table built by
// the data stage beforehand (reading and writing apart). Prints each one's
// time and the ratio.
//
//     build/bench/bench_exact_pair [repetitions of the exact method, default 200]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/analysis.h"
#include "engine/exact_fit.h"
#include "engine/exact_posterior.h"
#include "example_data.h"
#include "one_core.h"

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const engine::DataSet& data = exampleData("large_6x6.txt");
    const OneCore core;

    std::vector<double> exact;
    double mean = 0.0;
    int evaluations = 0;
    for (int k = 0; k < repetitions; ++k) {
        const double start = cpuSeconds();
        const engine::ExactPosterior post = engine::computeExactPosterior(data);
        const diagnostics::ModelFit fit = engine::exactModelFit(data, post);
        exact.push_back(cpuSeconds() - start);
        mean = post.mean + 0.0 * fit.g2;
        evaluations = post.evaluations;
    }
    std::sort(exact.begin(), exact.end());
    const double exactMedian = exact[exact.size() / 2];

    // The chains as the windows run them, their four main chains on this one core.
    const double start = cpuSeconds();
    engine::Analysis chains(data);
    if (chains.run() != engine::RunEnd::completed)
        throw std::runtime_error("the chains did not complete");
    const double chainSeconds = cpuSeconds() - start;

    std::printf("6 x 6 pair of %d cases, one core\n", data.N);
    std::printf("exact posterior:  median %.3f ms of %d runs (min %.3f, max %.3f), %d log-posterior evaluations, "
                "mean %.10f\n",
                exactMedian * 1e3, repetitions, exact.front() * 1e3, exact.back() * 1e3, evaluations, mean);
    std::printf("chains:           %.3f s CPU, mean %.10f\n", chainSeconds, chains.results()->summary.mean);
    std::printf("ratio chains / exact: %.0f\n", chainSeconds / exactMedian);
    return 0;
}
