/*
 * Simulates questionnaires from known correlation matrices and runs the joint sampler on them.
 * Each run follows the same path: the data give the thresholds, both give a positive definite
 * start matrix, and runJoint takes all three with its settings and a stop token. The tests then
 * look at what must hold whatever the draws are: identical results for any number of threads,
 * valid matrices with matching summaries, and no chains after a stop.
 */
#include "joint/joint_sampler.h"
#include "joint/start_matrix.h"
#include "joint_fixtures.h"

#include <gtest/gtest.h>

#include <Eigen/Eigenvalues>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace joint;

// Three items with 2, 3 and 4 categories, each answer missing with probability 0.15. The stream
// starts at the same point on each call, so the data are the same in every test that uses them.
JointData smallData()
{
    auto rn = fixtures::fixtureStream(2);
    const std::vector<double> r = {1.0, 0.6, 0.3, 0.6, 1.0, 0.5, 0.3, 0.5, 1.0};
    return fixtures::simulate(rn, r, {{0.0}, {-0.4, 0.5}, {-0.8, 0.2, 1.1}}, 80, 0.15);
}

// 300 cases: five blocks of cases, each on its own stream, drawn side by
// side on one, two and seven threads.
TEST(JointSampler, TheBitsDoNotDependOnTheThreads)
{
    auto rn = fixtures::fixtureStream(2);
    const std::vector<double> r = {1.0, 0.6, 0.3, 0.6, 1.0, 0.5, 0.3, 0.5, 1.0};
    const JointData data = fixtures::simulate(rn, r, {{0.0}, {-0.4, 0.5}, {-0.8, 0.2, 1.1}}, 300, 0.15);
    const auto thresholds = observedThresholds(data);
    const auto start = startMatrix(data, thresholds);
    JointSettings settings;
    settings.warmup = 10;
    settings.kept = 20;
    std::vector<JointRun> runs;
    // Only jobs changes between the runs; data, thresholds and start are shared, so a difference
    // can come only from how the work is divided.
    for (std::int32_t jobs : {1, 2, 7}) {
        settings.jobs = jobs;
        runs.push_back(runJoint(data, thresholds, start, settings, {}));
        ASSERT_EQ(runs.back().chains.size(), 4U);
    }
    for (std::size_t t = 1; t < runs.size(); ++t)
        for (std::size_t c = 0; c < 4; ++c) {
            // Vector equality compares the doubles exactly, without tolerance: even a sum taken in
            // another order on other threads would show.
            EXPECT_EQ(runs[0].chains[c].rho, runs[t].chains[c].rho) << "chain " << c;
            EXPECT_EQ(runs[0].chains[c].alpha, runs[t].chains[c].alpha) << "chain " << c;
            EXPECT_EQ(runs[0].chains[c].accepted, runs[t].chains[c].accepted) << "chain " << c;
        }
    // The chains have streams of their own.
    EXPECT_NE(runs[0].chains[0].rho, runs[0].chains[1].rho);
}

TEST(JointSampler, EveryKeptMatrixIsAPositiveDefiniteCorrelationMatrix)
{
    const JointData data = smallData();
    const auto thresholds = observedThresholds(data);
    JointSettings settings;
    settings.warmup = 10;
    settings.kept = 50;
    const JointRun run = runJoint(data, thresholds, startMatrix(data, thresholds), settings, {});
    for (const JointChain& chain : run.chains)
        for (std::size_t s = 0; s < chain.alpha.size(); ++s) {
            // rho holds three elements for each kept draw, in the order r12, r13, r23; draw 2, for
            // example, occupies rho[6] to rho[8].
            const double a = chain.rho[3 * s], b = chain.rho[3 * s + 1], c = chain.rho[3 * s + 2];
            Eigen::Matrix3d m;
            m << 1.0, a, b, a, 1.0, c, b, c, 1.0;
            // Eigen returns the eigenvalues of a self-adjoint matrix in increasing order, so the
            // first is the smallest.
            const double smallest = Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(m).eigenvalues()(0);
            EXPECT_GT(smallest, 0.0);
            EXPECT_NEAR(chain.minEigenvalue[s], smallest, 1e-12);
            // Alpha from its definition: 3/2 (1 - 3 / (3 + 2 (a + b + c))).
            EXPECT_NEAR(chain.alpha[s], 1.5 * (1.0 - 3.0 / (3.0 + 2.0 * (a + b + c))), 1e-12);
        }
}

TEST(JointSampler, AStopKeepsNothing)
{
    const JointData data = smallData();
    const auto thresholds = observedThresholds(data);
    std::stop_source source;
    // Asked for before the call, so the token is already set when runJoint receives it.
    source.request_stop();
    const JointRun run = runJoint(data, thresholds, startMatrix(data, thresholds), {}, source.get_token());
    EXPECT_TRUE(run.cancelled);
    EXPECT_TRUE(run.chains.empty());
}

TEST(StartMatrix, AnIndefinitePairwiseMatrixBecomesACorrelationMatrix)
{
    // The determinant is 1 + 2 (0.9)(-0.9)(0.9) - 3 (0.81) = -2.888, so one eigenvalue at least is
    // negative.
    const std::vector<double> r = {1.0, 0.9, -0.9, 0.9, 1.0, 0.9, -0.9, 0.9, 1.0};
    const auto m = positiveDefinite(r, 3);
    Eigen::Matrix3d e;
    for (int i = 0; i < 9; ++i)
        e(i / 3, i % 3) = m[i];
    EXPECT_GT(Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d>(e).eigenvalues()(0), 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m[4 * i], 1.0);
    // The signs of the pairs survive.
    EXPECT_GT(m[1], 0.0);
    EXPECT_LT(m[2], 0.0);
}

}  // namespace

namespace {

// A stop asked for while the chains run ends them part of the way through a
// sweep: the run is cancelled and keeps nothing, long before its end.
TEST(JointSampler, AStopDuringTheRunEndsItAndKeepsNothing)
{
    // With common correlation 0.3 the smallest eigenvalue is 0.7, so the Cholesky factor inside
    // simulate exists.
    auto rn = fixtures::fixtureStream(3);
    const int p = 30;
    std::vector<double> r(p * p, 0.3);
    for (int i = 0; i < p; ++i)
        r[i * p + i] = 1.0;
    const std::vector<std::vector<double>> cut(p, std::vector<double>{-0.5, 0.5});
    const JointData data = fixtures::simulate(rn, r, cut, 2000, 0.05);
    JointSettings settings;
    settings.warmup = 100000;  // hours, were it not stopped
    std::stop_source source;
    // The jthread joins when the test ends, and source is declared before it, so the reference it
    // captures stays valid until then.
    std::jthread stopper([&source] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        source.request_stop();
    });
    // The measured time includes the thresholds and the start matrix, which are computed as
    // arguments of the call.
    const auto begin = std::chrono::steady_clock::now();
    const JointRun run = runJoint(data, observedThresholds(data), startMatrix(data, observedThresholds(data)),
                                  settings, source.get_token());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(run.cancelled);
    EXPECT_TRUE(run.chains.empty());
    // Loose, for a loaded machine: the stop is looked at within each sweep.
    EXPECT_LT(seconds, 30.0);
}

}  // namespace
