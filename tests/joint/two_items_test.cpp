// With two items and no missing answers the joint posterior of r_12 is the
// one-pair posterior under the flat prior, which the engine computes without
// chains (engine/exact_posterior.h): the chains' draws must follow it.
#include "diagnostics/monte_carlo_error.h"
#include "diagnostics/rhat.h"
#include "engine/exact_posterior.h"
#include "engine/pair_codes.h"
#include "joint/joint_sampler.h"
#include "joint_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace joint;

TEST(TwoItems, TheJointPosteriorIsTheExactOnePairPosterior)
{
    auto rn = fixtures::fixtureStream();
    const std::vector<std::vector<double>> truth = {{-0.6, 0.4}, {-1.0, -0.1, 0.8}};
    const JointData data = fixtures::simulate(rn, {1.0, 0.45, 0.45, 1.0}, truth, 150, 0.0);
    const auto thresholds = observedThresholds(data);

    engine::PairCodes codes{data.categories[0], data.categories[1], data.codes[0], data.codes[1], "a", "b"};
    const auto set = engine::pairDataSet(codes);
    ASSERT_TRUE(std::holds_alternative<engine::DataSet>(set));
    const engine::ExactPosterior exact = engine::computeExactPosterior(std::get<engine::DataSet>(set));

    JointSettings settings;
    settings.warmup = 300;
    settings.kept = 6000;
    const std::vector<double> start = {1.0, 0.0, 0.0, 1.0};
    const JointRun run = runJoint(data, thresholds, start, settings, {});
    ASSERT_EQ(run.chains.size(), 4U);
    const auto chains = fixtures::elementChains(run, 0, 1);

    const double ess = *diagnostics::bulkEss(chains);
    const double mcse = *diagnostics::meanMcse(chains);
    double mean = 0.0;
    double total = 0.0;
    for (const auto& c : chains)
        for (double x : c) {
            mean += x;
            total += 1.0;
        }
    mean /= total;
    EXPECT_NEAR(mean, exact.mean, 5.0 * mcse) << "ESS " << ess;

    // Draws thinned to about one per effective draw are close to independent.
    const std::size_t step = static_cast<std::size_t>(std::ceil(total / ess));
    std::vector<double> thinned;
    for (const auto& c : chains)
        for (std::size_t s = 0; s < c.size(); s += step)
            thinned.push_back(c[s]);
    std::sort(thinned.begin(), thinned.end());
    const double m = static_cast<double>(thinned.size());
    double d = 0.0;
    for (std::size_t i = 0; i < thinned.size(); ++i) {
        const double f = exact.distribution(thinned[i]);
        d = std::max({d, f - static_cast<double>(i) / m, static_cast<double>(i + 1) / m - f});
    }
    // Exceeded with probability 0.001 by independent draws of the exact law.
    EXPECT_LT(d, 1.95 / std::sqrt(m)) << thinned.size() << " thinned draws, ESS " << ess;
    std::printf("ESS %.0f of %.0f draws, thinned %zu, KS %.4f (critical %.4f), mean %.5f exact %.5f mcse %.5f, %.2f s\n",
                ess, total, thinned.size(), d, 1.95 / std::sqrt(m), mean, exact.mean, mcse, run.seconds);
}

}  // namespace
