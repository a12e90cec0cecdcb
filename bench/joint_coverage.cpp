// Coverage of the joint posterior's 95% intervals on simulated
// questionnaires: 10 items of five categories, 500 cases without missing
// answers, the latent R of one factor with loadings 0.4 to 0.8 evenly
// spaced (R = LL' with unit diagonal), the thresholds estimated from the
// answers as the program does. Each replication runs the four chains and
// asks whether the 2.5% and 97.5% points of the pooled draws hold each
// true element; over the replications the share that do should be near
// 95% (93 to 97% for 100 replications of 45 elements). The replications
// run side by side, each on its own stream and one thread, so the figures
// do not depend on the threads.
//
//   bench_joint_coverage [replications [warmup kept]]
#include <tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "joint/joint_sampler.h"
#include "joint/start_matrix.h"
#include "joint_fixtures.h"

namespace {

using namespace joint;

// The 2.5% and 97.5% points of sorted draws, by the nearest rank.
std::pair<double, double> centralInterval(std::vector<double> x)
{
    std::sort(x.begin(), x.end());
    const auto at = [&](double q) { return x[static_cast<std::size_t>(q * static_cast<double>(x.size() - 1) + 0.5)]; };
    return {at(0.025), at(0.975)};
}

}  // namespace

int main(int argc, char** argv)
{
    const int replications = argc > 1 ? std::atoi(argv[1]) : 100;
    const int p = 10;
    const int cases = 500;
    const int elements = elementCount(p);
    std::vector<double> loading(p);
    for (int i = 0; i < p; ++i)
        loading[i] = 0.4 + 0.4 * i / (p - 1);
    std::vector<double> truth(static_cast<std::size_t>(p) * p);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            truth[i * p + j] = i == j ? 1.0 : loading[i] * loading[j];
    // Five categories, a little skewed as questionnaires' answers often are.
    const std::vector<std::vector<double>> cuts(p, std::vector<double>{-1.4, -0.6, 0.2, 1.0});
    JointSettings settings;
    settings.warmup = argc > 3 ? std::atoi(argv[2]) : 300;
    settings.kept = argc > 3 ? std::atoi(argv[3]) : 1000;
    settings.jobs = 1;
    std::vector<std::vector<char>> covered(replications, std::vector<char>(elements, 0));
    std::vector<double> smallestEss(replications, 0.0);
    const auto begin = std::chrono::steady_clock::now();
    tbb::parallel_for(0, replications, [&](int rep) {
        auto rn = fixtures::fixtureStream(2000 + rep);
        const JointData data = fixtures::simulate(rn, truth, cuts, cases, 0.0);
        const auto thresholds = observedThresholds(data);
        const JointRun run = runJoint(data, thresholds, startMatrix(data, thresholds), settings, {});
        for (int i = 0, e = 0; i < p; ++i)
            for (int j = i + 1; j < p; ++j, ++e) {
                std::vector<double> pooled;
                for (const auto& chain : fixtures::elementChains(run, e, elements))
                    pooled.insert(pooled.end(), chain.begin(), chain.end());
                const auto [lower, upper] = centralInterval(pooled);
                covered[rep][e] = lower <= truth[i * p + j] && truth[i * p + j] <= upper ? 1 : 0;
            }
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    int hits = 0;
    int fewestByElement = replications;
    int mostByElement = 0;
    for (int e = 0; e < elements; ++e) {
        int h = 0;
        for (const auto& c : covered)
            h += c[e];
        hits += h;
        fewestByElement = std::min(fewestByElement, h);
        mostByElement = std::max(mostByElement, h);
    }
    const double total = static_cast<double>(replications) * elements;
    const double share = hits / total;
    std::printf("%d replications of %d items, %d cases, 4 chains of %d + %d sweeps: %.1f s\n", replications, p, cases,
                settings.warmup, settings.kept, seconds);
    std::printf("95%% intervals covering the true element: %d of %.0f, %.1f%% (binomial SE %.1f%%); "
                "per element %d to %d of %d\n",
                hits, total, 100.0 * share, 100.0 * std::sqrt(0.95 * 0.05 / total), fewestByElement, mostByElement,
                replications);
    const bool inRange = share >= 0.93 && share <= 0.97;
    std::printf("%s the range 93%% to 97%%\n", inRange ? "within" : "OUTSIDE");
    return inRange ? 0 : 1;
}
