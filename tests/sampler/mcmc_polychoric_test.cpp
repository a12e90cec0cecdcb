/*
 * Checks one MCMC chain for a polychoric correlation against values worked out beside it. Most
 * tests build a chain from a small 3 x 3 table through makeChain, run do_mcmc and then read its
 * states, acceptance count and generator directly. Several replay the run with a
 * default-constructed generator, which matches a chain whose njump is 0; the replay must draw a
 * normal and then a uniform per iteration or it falls out of step. Others record progress calls,
 * compare two chains or release the memory.
 */
#include "sampler/mcmc_polychoric.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "random/rnp2to191.h"
#include "sampler/floor_cap.h"
#include "sampler/recording_progress.h"
#include "sampler/small_table.h"

namespace {

using MyMCMC::MCMCPolyChoric;

std::unique_ptr<MCMCPolyChoric> makeChain(const SmallTable& t, std::int32_t njump, std::int32_t nsimu,
                                          double start, double sgm, bool recompute = false)
{
    auto c = std::make_unique<MCMCPolyChoric>();
    // njump selects the random stream and sgm is the standard deviation of the normal proposal;
    // the two 3s are the numbers of categories, which need two thresholds per variable.
    c->Init("chain", njump, nsimu, 3, 3, t.N(), t.X.data(), t.Y.data(), start, t.Cx.data(), t.Cy.data(), sgm);
    c->recompute_current = recompute;
    return c;
}

// Equal state means both generators have consumed the same draws, so one comparison after a run
// covers the number of draws of every iteration.
bool sameGeneratorState(const rnp2to191::RNP2to191& a, const rnp2to191::RNP2to191& b)
{
    for (int s = 0; s < 3; ++s)
        if (a.x1[s] != b.x1[s] || a.x2[s] != b.x2[s])
            return false;
    return true;
}

TEST(Chain, InitCopiesTheDataAndCountsTheTable)
{
    SmallTable t;
    auto c = makeChain(t, 0, 10, 0.25, 0.1);
    t.X.assign(t.X.size(), 1);  // the chain must not look at the caller's arrays again
    t.Cx[0] = 99.0;
    EXPECT_EQ(c->N, 100);
    EXPECT_EQ(c->Nkh[0][0], 20);
    EXPECT_EQ(c->Nkh[1][1], 25);
    // Rows follow the X code and columns the Y code, both less one: the 3 cases with X = 3 and Y =
    // 1 land in Nkh[2][0], while the mirrored cell holds 2.
    EXPECT_EQ(c->Nkh[2][0], 3);
    EXPECT_EQ(c->Nkh[2][2], 17);
    // The last case has code 3; a chain still reading the caller's array would see the 1 assigned
    // above.
    EXPECT_EQ(c->X[99], 3);
    EXPECT_EQ(c->Cx[0], -0.5);
    EXPECT_EQ(c->rho[0], 0.25);
    EXPECT_EQ(c->cnt_rho, 0);
}

TEST(Chain, LikelihoodFollowsTheCountsAndPeaksNearTheAssociation)
{
    SmallTable t;
    auto c = makeChain(t, 0, 1, 0.0, 0.1);
    SmallTable empty(0);
    auto e = makeChain(empty, 0, 1, 0.0, 0.1);
    SmallTable twice(2);
    auto c2 = makeChain(twice, 0, 1, 0.0, 0.1);
    for (double r : {-0.9, -0.3, 0.0, 0.4, 0.95}) {
        // Without cases the log-likelihood is an empty sum, hence exactly zero at any rho.
        EXPECT_EQ(e->LProbAll(r), 0.0) << r;
        // Doubling every cell count doubles the sum of count times log probability; the tolerance
        // is relative because the terms may be added in another order of rounding.
        EXPECT_NEAR(c2->LProbAll(r), 2.0 * c->LProbAll(r), 1e-9 * std::fabs(c->LProbAll(r))) << r;
    }
    // With rho = 0 the cells are products of the marginal probabilities.
    auto Phi = [](double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); };
    // The two thresholds cut the normal distribution into three intervals: below -0.5, between
    // -0.5 and 0.6, and above 0.6.
    const double px[3] = {Phi(-0.5), Phi(0.6) - Phi(-0.5), 1 - Phi(0.6)};
    const double py[3] = {Phi(-0.3), Phi(0.4) - Phi(-0.3), 1 - Phi(0.4)};
    double expected = 0.0;
    for (int k = 0; k < 3; ++k)
        for (int h = 0; h < 3; ++h)
            expected += c->Nkh[k][h] * std::log(px[k] * py[h]);
    EXPECT_NEAR(c->LProbAll(0.0), expected, 1e-7);
    EXPECT_GT(c->LProbAll(0.6), c->LProbAll(0.0));
    // Being higher at 0.6 than at both 0 and 0.95 puts the peak inside the interval, not at its
    // edge.
    EXPECT_GT(c->LProbAll(0.6), c->LProbAll(0.95));
}

TEST(Chain, FirstTuningProposalAndUniformAreTheGeneratorsFirstDraws)
{
    SmallTable t;
    auto c = makeChain(t, 0, 1, 0.0, 0.1);
    c->do_mcmc();

    rnp2to191::RNP2to191 g;
    const double p = g.normalMS(0.0, 0.1);
    const double u = g.uni();
    EXPECT_NEAR(p, -0.0626087443, 1e-10);
    EXPECT_NEAR(u, 0.4668276, 1e-7);
    // The acceptance ratio is the exponential of the log-likelihood difference, so a proposal that
    // raises the likelihood gives a ratio above 1 and is taken whatever u is.
    const double a = MyMCMC::MyExp(c->LProbAll(p) - c->LProbAll(0.0));
    EXPECT_EQ(c->rho[1], u < a ? p : 0.0);
    EXPECT_EQ(c->cnt_rho, u < a ? 1 : 0);
    EXPECT_TRUE(sameGeneratorState(*c->rn, g)) << "one normal and one uniform per iteration";
}

TEST(Chain, EveryIterationDrawsOneNormalThenOneUniformAlsoOutOfRange)
{
    SmallTable t;
    const std::int32_t n = 60;
    auto c = makeChain(t, 0, n, 0.0, 0.9);  // many proposals outside (-1, 1)
    c->do_mcmc();
    rnp2to191::RNP2to191 g;
    int outside = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // Each proposal is centred on the state the chain recorded, so the replay needs no
        // likelihood of its own to follow the run.
        const double p = g.normalMS(c->rho[i], 0.9);
        outside += (p <= -1.0 || p >= 1.0);
        // The uniform is drawn even when the proposal is outside and cannot be taken; skipping it
        // would shift every later draw.
        g.uni();
        EXPECT_TRUE(c->rho[i + 1] == c->rho[i] || c->rho[i + 1] == p) << i;
        EXPECT_GT(c->rho[i + 1], -1.0);
        EXPECT_LT(c->rho[i + 1], 1.0);
    }
    // Guards the premise: with too few proposals outside, the test would say little about that
    // branch.
    EXPECT_GT(outside, 5);
    EXPECT_TRUE(sameGeneratorState(*c->rn, g));
}

TEST(Chain, DegenerateRunsAcceptAsTheRuleImplies)
{
    const std::int32_t n = 40;
    {
        SmallTable t;
        // With sgm 0 the proposal is again 0.3, the log-likelihood difference is 0 and the ratio
        // is 1, so all 40 iterations count as accepted though the state never moves.
        auto c = makeChain(t, 0, n, 0.3, 0.0);  // proposal = state, equal likelihoods
        c->do_mcmc();
        EXPECT_EQ(c->cnt_rho, n);
        for (std::int32_t i = 0; i <= n; ++i)
            EXPECT_EQ(c->rho[i], 0.3) << i;
    }
    {
        SmallTable none(0);  // flat likelihood: every proposal inside (-1, 1) is taken
        auto c = makeChain(none, 0, n, 0.0, 0.5);
        c->do_mcmc();
        rnp2to191::RNP2to191 g;
        double s = 0.0;
        std::int32_t inside = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double p = g.normalMS(s, 0.5);
            g.uni();
            if (p > -1.0 && p < 1.0) {
                s = p;
                ++inside;
            }
            // Stops at the first difference, since each later proposal depends on this state.
            ASSERT_EQ(c->rho[i + 1], s) << i;
        }
        EXPECT_EQ(c->cnt_rho, inside);
        // At least one proposal must have been refused for leaving the range, or the count would
        // not show that rule.
        EXPECT_LT(inside, n);
    }
    {
        SmallTable t;
        // A NaN start makes each proposal NaN as well; the expected result is that every iteration
        // counts as accepted and the state stays NaN.
        auto c = makeChain(t, 0, n, std::numeric_limits<double>::quiet_NaN(), 0.1);
        c->do_mcmc();
        EXPECT_EQ(c->cnt_rho, n);
        EXPECT_TRUE(std::isnan(c->rho[n]));
    }
}

TEST(Chain, NoIterationsShowsOnlyTheStartMessage)
{
    SmallTable t;
    RecordingProgress rec;
    auto c = makeChain(t, 0, 0, 0.2, 0.1);
    c->progress = &rec;
    c->do_mcmc();
    // The end is reported even for an empty run, but no count, not even 0/0.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"started", "ended"}));
    EXPECT_EQ(c->rho[0], 0.2);
    EXPECT_EQ(c->cnt_rho, 0);
}

TEST(Chain, ProgressCountsEveryTwoHundredIterations)
{
    SmallTable none(0);
    RecordingProgress rec;
    auto c = std::make_unique<MCMCPolyChoric>();
    c->Init("Adaptive stage...chk_adap = -1\ncnt_adap = 1", 0, 2000, 3, 3, 0, none.X.data(), none.Y.data(),
            0.0, none.Cx.data(), none.Cy.data(), 3.0);
    c->progress = &rec;
    c->do_mcmc();
    std::vector<std::string> expected{"started"};
    // Counts come before iterations 0, 200 and so on, so 2000 iterations give ten of them and the
    // last is 1800; completion is told by the end call alone.
    for (const char* n : {"0", "200", "400", "600", "800", "1000", "1200", "1400", "1600", "1800"})
        expected.push_back(std::string("reached:") + n + "/2000");
    expected.push_back("ended");
    EXPECT_EQ(rec.calls, expected);
}

TEST(Chain, SameArgumentsSameChainOtherStreamOtherChain)
{
    SmallTable t;
    auto a = makeChain(t, 1, 150, 0.1, 0.2);
    auto b = makeChain(t, 1, 150, 0.1, 0.2);
    auto d = makeChain(t, 2, 150, 0.1, 0.2);
    a->do_mcmc();
    b->do_mcmc();
    d->do_mcmc();
    EXPECT_EQ(a->cnt_rho, b->cnt_rho);
    // 151 values are the start in rho[0] plus one state for each of the 150 iterations.
    EXPECT_EQ(std::vector<double>(a->rho, a->rho + 151), std::vector<double>(b->rho, b->rho + 151));
    EXPECT_NE(std::vector<double>(a->rho, a->rho + 151), std::vector<double>(d->rho, d->rho + 151));
}

// Holding the likelihood of the current state between iterations must change nothing but the work
// done. Each case runs the same chain both ways and compares the states as bit patterns, which
// also tells 0.0 from -0.0.
TEST(Chain, KeepingTheCurrentLikelihoodGivesTheRecomputedChainBitForBit)
{
    struct Case {
        int times;
        double start;
        double sgm;
        std::int32_t njump;
        const char* what;
    };
    const Case cases[] = {
        {1, 0.0, 0.1, 0, "tuning-like, mostly accepted"},
        {10, 0.0, 0.3, 3, "sharp likelihood, many rejections"},
        {1, 0.97, 0.6, 1, "start near the edge, proposals outside"},
    };
    for (const Case& k : cases) {
        SmallTable t(k.times);
        auto kept = makeChain(t, k.njump, 300, k.start, k.sgm, false);
        auto fresh = makeChain(t, k.njump, 300, k.start, k.sgm, true);
        kept->do_mcmc();
        fresh->do_mcmc();
        EXPECT_EQ(kept->cnt_rho, fresh->cnt_rho) << k.what;
        for (int i = 0; i <= 300; ++i)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(kept->rho[i]), std::bit_cast<std::uint64_t>(fresh->rho[i]))
                << k.what << " state " << i;
        // Both outcomes must occur: an acceptance has to replace the held likelihood and a
        // rejection has to leave it, and a run with only one of them would not exercise the other.
        EXPECT_GT(kept->cnt_rho, 0) << k.what;
        EXPECT_LT(kept->cnt_rho, 300) << k.what;
        // Ten copies of the table sharpen the likelihood, so over half of the 300 proposals should
        // be rejected.
        if (k.times == 10) {
            EXPECT_LT(kept->cnt_rho, 150) << k.what;
        }
    }
}

TEST(Chain, FailingProgressIsToldTheEndAndPropagates)
{
    for (const std::string failOn : {"started", "reached:0/400", "reached:200/400"}) {
        SmallTable t;
        RecordingProgress rec;
        rec.failOn = failOn;
        auto c = makeChain(t, 0, 400, 0.0, 0.1);
        c->progress = &rec;
        EXPECT_THROW(c->do_mcmc(), std::runtime_error) << failOn;
        // The end is told exactly once, also when the start call itself throws.
        EXPECT_EQ(rec.count("ended"), 1) << failOn;
        EXPECT_EQ(rec.calls.back(), "ended") << failOn;
        if (failOn == "reached:200/400") {
            // The count of 200 is reported before the next iteration, so states 1 to 200 are
            // already written when it throws.
            for (int i = 1; i <= 200; ++i)
                ASSERT_LT(std::fabs(c->rho[i]), 1.0) << "states before the failure stay";
        }
    }
}

TEST(Chain, ClearMeReleasesEverythingAndCanRunTwice)
{
    SmallTable t;
    MCMCPolyChoric never;
    never.ClearMe();  // a chain that was never set up
    auto c = makeChain(t, 0, 5, 0.0, 0.1);
    c->ClearMe();
    // The pointers are null after the release, which is what lets the second call below find
    // nothing left to free.
    EXPECT_EQ(c->rn, nullptr);
    EXPECT_EQ(c->Nkh, nullptr);
    EXPECT_EQ(c->X, nullptr);
    EXPECT_EQ(c->Y, nullptr);
    EXPECT_EQ(c->rho, nullptr);
    EXPECT_EQ(c->Cx, nullptr);
    EXPECT_EQ(c->Cy, nullptr);
    c->ClearMe();
}

}  // namespace
