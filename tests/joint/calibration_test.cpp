// Simulation-based calibration (Talts, Betancourt, Simpson, Vehtari and
// Gelman 2018): R drawn from the prior, data drawn from R, and the rank of
// each true element among the thinned posterior draws. If the sampler draws
// from the posterior, every rank is uniform over replications; an error in
// the prior, the likelihood, the latent draws or the Metropolis step shows
// as a sloped or humped histogram.
#include "joint/joint_sampler.h"
#include "joint/start_matrix.h"
#include "joint_fixtures.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cstdio>

namespace {

using namespace joint;

TEST(Calibration, RanksOfTheTruthAreUniformForEveryElement)
{
    const int p = 3;
    const int elements = elementCount(p);
    // A binary item, one of three and one of four categories.
    const std::vector<std::vector<double>> thresholds = {{0.2}, {-0.5, 0.6}, {-1.0, 0.0, 0.9}};
    const int replications = 300;
    const int drawsPerRank = 7;  // ranks 0..7, two to a bin
    const int thin = 40;  // the chains need about this many sweeps to forget an extreme start
    const int bins = 4;
    JointSettings settings;
    settings.chains = 1;
    settings.warmup = 150;
    settings.kept = drawsPerRank * thin;
    auto rn = fixtures::fixtureStream(1);
    std::vector<std::vector<int>> counts(elements, std::vector<int>(bins, 0));
    for (int rep = 0; rep < replications; ++rep) {
        const std::vector<double> truth = fixtures::priorDraw(rn, p);
        const JointData data = fixtures::simulate(rn, truth, thresholds, 150, 0.1);
        // The chains are given the thresholds the data were cut at, so the
        // posterior they sample is the one the truth was drawn under.
        const JointRun run = runJoint(data, thresholds, startMatrix(data, thresholds), settings, {});
        const auto& rho = run.chains[0].rho;
        for (int i = 0, e = 0; i < p; ++i)
            for (int j = i + 1; j < p; ++j, ++e) {
                int rank = 0;
                for (int d = 0; d < drawsPerRank; ++d)
                    rank += rho[static_cast<std::size_t>((d + 1) * thin - 1) * elements + e] < truth[i * p + j] ? 1 : 0;
                ++counts[e][rank * bins / (drawsPerRank + 1)];
            }
    }
    const boost::math::chi_squared chi(bins - 1);
    const double expected = static_cast<double>(replications) / bins;
    for (int e = 0; e < elements; ++e) {
        double x2 = 0.0;
        for (int c : counts[e])
            x2 += (c - expected) * (c - expected) / expected;
        const double pValue = boost::math::cdf(boost::math::complement(chi, x2));
        std::printf("element %d: ranks %d %d %d %d, chi-square %.2f, p %.4f\n", e, counts[e][0], counts[e][1],
                    counts[e][2], counts[e][3], x2, pValue);
        // Bonferroni over the elements at 0.01.
        EXPECT_GT(pValue, 0.01 / elements) << "element " << e;
    }
}

}  // namespace
