// Simulation-based calibration of the joint posterior (Talts, Betancourt,
// Simpson, Vehtari and Gelman 2018) at the size the guides quote: R drawn
// from the marginally uniform prior, 300 cases of 4 items cut at fixed
// thresholds with a tenth of the answers missing, the rank of each true
// element among 15 draws thinned from one chain, over 500 replications; a
// chi-square test of the ranks' uniformity per element, Bonferroni-bounded
// at 0.01. The replications run side by side, each on its own stream, so
// the figures do not depend on the threads.
//
//   bench_joint_calibration [replications [thinning]]
#include <boost/math/distributions/chi_squared.hpp>
#include <tbb/parallel_for.h>

#include <Eigen/Dense>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "joint/joint_sampler.h"
#include "joint/start_matrix.h"
#include "joint_fixtures.h"

using namespace joint;

int main(int argc, char** argv)
{
    const int replications = argc > 1 ? std::atoi(argv[1]) : 500;
    const int p = 4;
    const int cases = 300;
    const int elements = elementCount(p);
    const std::vector<std::vector<double>> thresholds = {{0.2}, {-0.5, 0.6}, {-1.0, 0.0, 0.9}, {-1.2, -0.3, 0.4, 1.1}};
    const int drawsPerRank = 15;  // ranks 0..15
    const int thin = argc > 2 ? std::atoi(argv[2]) : 40;
    const int bins = 8;           // two ranks to a bin
    JointSettings settings;
    settings.chains = 1;
    settings.warmup = 200;
    settings.kept = drawsPerRank * thin;
    std::vector<std::vector<int>> ranks(replications, std::vector<int>(elements, 0));
    const auto begin = std::chrono::steady_clock::now();
    tbb::parallel_for(0, replications, [&](int rep) {
        auto rn = fixtures::fixtureStream(100 + rep);
        const std::vector<double> truth = fixtures::priorDraw(rn, p);
        const JointData data = fixtures::simulate(rn, truth, thresholds, cases, 0.1);
        const JointRun run = runJoint(data, thresholds, startMatrix(data, thresholds), settings, {});
        const auto& rho = run.chains[0].rho;
        for (int i = 0, e = 0; i < p; ++i)
            for (int j = i + 1; j < p; ++j, ++e)
                for (int d = 0; d < drawsPerRank; ++d)
                    ranks[rep][e] += rho[static_cast<std::size_t>((d + 1) * thin - 1) * elements + e] < truth[i * p + j] ? 1 : 0;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const boost::math::chi_squared chi(bins - 1);
    const double expected = static_cast<double>(replications) / bins;
    std::printf("%d replications, %d items, %d cases, %d warm-up and %d kept sweeps thinned by %d, %.1f s\n",
                replications, p, cases, settings.warmup, settings.kept, thin, seconds);
    bool uniform = true;
    for (int i = 0, e = 0; i < p; ++i)
        for (int j = i + 1; j < p; ++j, ++e) {
            std::vector<int> counts(bins, 0);
            for (const auto& r : ranks)
                ++counts[r[e] * bins / (drawsPerRank + 1)];
            double x2 = 0.0;
            std::printf("r%d%d ranks", i + 1, j + 1);
            for (int c : counts) {
                x2 += (c - expected) * (c - expected) / expected;
                std::printf(" %d", c);
            }
            const double pValue = boost::math::cdf(boost::math::complement(chi, x2));
            uniform = uniform && pValue > 0.01 / elements;
            std::printf("  chi-square(%d) %.2f  p %.4f\n", bins - 1, x2, pValue);
        }
    std::printf("%s at the Bonferroni bound 0.01 / %d\n", uniform ? "uniform" : "NOT uniform", elements);
    return uniform ? 0 : 1;
}
