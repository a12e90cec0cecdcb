/*
 * Runs the pooling, the main stage and the adaptive stage on small inputs and checks them against
 * known values or against chains driven here directly through Init and do_mcmc. Main-stage chain i
 * is matched by a direct chain with jump count i + 1, a tuning cycle by one with jump count 0.
 * States are compared exactly, so a change in the order or number of random draws shows up.
 * Progress is observed through a Recorder, whose factory the stages call and whose logs are read
 * after they return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stop_token>
#include <bit>
#include <cstdint>
#include <vector>

#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "sampler/posterior_summary.h"
#include "sampler/recording_progress.h"
#include "sampler/small_table.h"

namespace {

using namespace MyMCMC;

// Passes every call on to a recorder that outlives the stage.
class Forwarder : public ChainProgress {
public:
    explicit Forwarder(ChainProgress* to) : to_(to) {}
    void started() override { to_->started(); }
    void reached(std::int32_t done, std::int32_t total) override { to_->reached(done, total); }
    void ended() override { to_->ended(); }

private:
    // Not owned: the target belongs to the Recorder's list and must live as long as this object.
    ChainProgress* to_;
};

// Records what a factory was asked for and what each chain reported.
struct Recorder {
    // Held by pointer, so a recorder keeps its address when the vector grows and the forwarders
    // stay valid.
    std::vector<std::unique_ptr<RecordingProgress>> made;
    std::vector<std::int32_t> indices;
    std::string failOn;
    // -1 matches none of the indices the stages ask for, so by default no chain fails.
    std::int32_t failIndex = -1;

    // The returned function captures this, so the Recorder must outlive its use. The lists are
    // filled without a lock, so calls to it must not overlap.
    ProgressFactory factory()
    {
        return [this](std::int32_t index) {
            auto p = std::make_unique<RecordingProgress>();
            if (index == failIndex)
                p->failOn = failOn;
            // The stage owns and may destroy only the forwarder; the log itself stays in made.
            auto forward = std::make_unique<Forwarder>(p.get());
            made.push_back(std::move(p));
            indices.push_back(index);
            return std::unique_ptr<ChainProgress>(std::move(forward));
        };
    }
};

// Chain c holds (11999 - (3000 c + k)) / 10000 as its state k + 1, so the
// sorted pool is i / 10000 at index i and the summary values are known.
std::vector<std::unique_ptr<MCMCPolyChoric>> descendingChains()
{
    std::vector<std::unique_ptr<MCMCPolyChoric>> chains;
    for (int c = 0; c < 4; ++c) {
        auto ch = std::make_unique<MCMCPolyChoric>();
        ch->NSimu = 3000;
        // One slot for the start and 3000 for draws. Chain 0 falls from 1.1999 to 0.9 and chain 3
        // ends at 0, so pooling has to reorder across chains as well as within them.
        ch->rho = new double[3001];
        ch->rho[0] = 5.0;  // a starting value is not a draw
        for (int k = 0; k < 3000; ++k)
            ch->rho[k + 1] = (11999 - (3000 * c + k)) / 10000.0;
        chains.push_back(std::move(ch));
    }
    return chains;
}

TEST(Pooling, SortedDrawsWithoutStartsAndTheSummaryValues)
{
    const std::vector<double> pool = poolDraws(descendingChains());
    ASSERT_EQ(pool.size(), 12000u);
    for (int i = 0; i < 12000; ++i)
        ASSERT_EQ(pool[i], i / 10000.0) << i;
    const PosteriorSummary s = summarise(pool);
    // The mean of 0 to 1.1999 is 1.1999 / 2; summing rounds, hence the tolerance. The quantiles
    // below are exact because each is a pool element: Q1 is index 3000, and averaging it with its
    // lower neighbour would give 0.29995.
    EXPECT_NEAR(s.mean, 0.59995, 1e-12);
    EXPECT_EQ(s.Q1, 0.3);
    EXPECT_EQ(s.Med, 0.6);
    EXPECT_EQ(s.Q3, 0.9);
    EXPECT_EQ(s.L95, 0.03);  // the 301st smallest
    EXPECT_EQ(s.U95, 1.17);  // the 11701st smallest
}

TEST(MainStage, FourChainsFromTheirOwnStreamsInOrder)
{
    SmallTable t;
    Recorder rec;
    MainStageResult r = runMainStage(t.data(), 0.3, 0.15, rec.factory());
    ASSERT_FALSE(r.failure.has_value()) << r.failure->chain;
    ASSERT_EQ(r.chains.size(), 4u);
    EXPECT_EQ(rec.indices, (std::vector<std::int32_t>{0, 1, 2, 3}));
    for (std::int32_t i = 0; i < 4; ++i) {
        MCMCPolyChoric direct;
        // Jump count i + 1 means that chain 0 already stands one jump on; the unjumped stream is
        // the one the adaptive stage uses.
        direct.Init("x", i + 1, 3000, 3, 3, t.N(), t.X.data(), t.Y.data(), 0.3, t.Cx.data(), t.Cy.data(), 0.15);
        direct.do_mcmc();
        EXPECT_EQ(r.chains[i]->cnt_rho, direct.cnt_rho) << i;
        EXPECT_EQ(std::vector<double>(r.chains[i]->rho, r.chains[i]->rho + 3001),
                  std::vector<double>(direct.rho, direct.rho + 3001))
            << i;
        // The counts go from 0 to 2800 in steps of 200, so call 15 is the last count and 3000
        // itself is not reported.
        EXPECT_EQ(rec.made[i]->calls.size(), 17u);  // started, 15 counts, ended
        EXPECT_EQ(rec.made[i]->calls[15], "reached:2800/3000");
    }
}

TEST(MainStage, ChainFailingOnItsWorkerLetsTheOthersFinish)
{
    SmallTable t;
    Recorder rec;
    rec.failIndex = 2;
    rec.failOn = "reached:1000/3000";
    for (const MainChainRunner runner : {MainChainRunner::ownThreads, MainChainRunner::taskPool}) {
        // Without this, made[0] to made[3] would still be the first runner's logs in the second
        // pass.
        rec.made.clear();
        const MainStageResult r = runMainStage(t.data(), 0.3, 0.15, rec.factory(), {}, runner);
        ASSERT_TRUE(r.failure.has_value());
        EXPECT_EQ(r.failure->chain, 2);
        EXPECT_FALSE(r.stopped);
        // The recorder's std::runtime_error is no kind the chains know: a
        // fault in the program, its developer's text not kept.
        EXPECT_TRUE(std::holds_alternative<ProgramFault>(r.failure->fault));
        for (int i : {0, 1, 3}) {
            EXPECT_EQ(rec.made[i]->calls.back(), "ended") << i;
            EXPECT_EQ(rec.made[i]->calls.size(), 17u) << i;
        }
        EXPECT_EQ(rec.made[2]->calls.back(), "ended");
        // Started, the six counts 0 to 1000, and ended. The recorder logs a call before it throws,
        // so the failing count is included.
        EXPECT_EQ(rec.made[2]->calls.size(), 8u);
    }
}

TEST(MainStage, PoolTasksGiveTheSameStatesAsOwnThreads)
{
    SmallTable t;
    const MainStageResult threads = runMainStage(t.data(), 0.3, 0.15, nullptr, {}, MainChainRunner::ownThreads);
    const MainStageResult tasks = runMainStage(t.data(), 0.3, 0.15, nullptr, {}, MainChainRunner::taskPool);
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(threads.chains[i]->cnt_rho, tasks.chains[i]->cnt_rho) << i;
        // Starts at 0 so that the starting value is compared too; comparing bits also tells 0.0
        // from -0.0.
        for (int k = 0; k <= 3000; ++k)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(threads.chains[i]->rho[k]),
                      std::bit_cast<std::uint64_t>(tasks.chains[i]->rho[k]))
                << i << " state " << k;
    }
}

TEST(MainStage, StopRequestEndsEveryChainAsStopped)
{
    SmallTable t;
    std::stop_source stop;
    // Requested before the stage runs, so the outcome does not depend on timing: each chain stops
    // before its first count, yet still reports started and ended.
    stop.request_stop();
    for (const MainChainRunner runner : {MainChainRunner::ownThreads, MainChainRunner::taskPool}) {
        Recorder rec;
        const MainStageResult r = runMainStage(t.data(), 0.3, 0.15, rec.factory(),
                                               {cmmn::CellEvaluation::Fast, stop.get_token()}, runner);
        EXPECT_TRUE(r.stopped);
        EXPECT_FALSE(r.failure.has_value());
        for (const auto& p : rec.made)
            EXPECT_EQ(p->calls, (std::vector<std::string>{"started", "ended"}));
    }
}

TEST(AdaptiveStage, CyclesUntilTheRateLiesInRangeAndRecordsEachCycle)
{
    SmallTable t(10);  // a sharp likelihood: 0.1 is too wide a first proposal
    Recorder rec;
    TuningResult r = runAdaptiveStage(t.data(), 0.2, rec.factory());
    // At least two cycles are needed for the replay to exercise an adjustment of sgm, and for
    // indices[1] below to exist.
    ASSERT_GE(r.cycles, 2);
    ASSERT_EQ(rec.indices.size(), static_cast<std::size_t>(r.cycles));
    // Cycles are numbered from 1, whereas the main stage numbers its chains from 0.
    EXPECT_EQ(rec.indices[0], 1);
    EXPECT_EQ(rec.indices[1], 2);
    ASSERT_EQ(r.history.size(), static_cast<std::size_t>(r.cycles));

    // Replay with chains of our own and the factor's closed forms.
    double start = 0.2, sgm = 0.1;
    for (std::int32_t cycle = 1; cycle <= r.cycles; ++cycle) {
        MCMCPolyChoric c;
        // Jump count 0 in each cycle gives the same random stream again; only start and sgm change
        // between cycles.
        c.Init("x", 0, 2000, 3, 3, t.N(), t.X.data(), t.Y.data(), start, t.Cx.data(), t.Cy.data(), sgm);
        c.do_mcmc();
        EXPECT_EQ(r.history[cycle - 1].start, start) << cycle;
        EXPECT_NEAR(r.history[cycle - 1].sgm, sgm, 1e-12) << cycle;
        EXPECT_EQ(r.history[cycle - 1].accepted, c.cnt_rho) << cycle;
        double sum = 0.0;
        for (int i = 1; i <= 2000; ++i)
            sum += c.rho[i];
        // The mean of this cycle's draws, without state 0, becomes the next cycle's start. It is
        // compared exactly, so the draws must be summed in the same order as in the stage.
        start = sum / 2000.0;
        const double rate = c.cnt_rho / 2000.0;
        const bool inRange = rate >= 0.3 && rate <= 0.5;
        // Tuning must end at the first cycle whose rate is in range, neither earlier nor later.
        EXPECT_EQ(inRange, cycle == r.cycles) << cycle;
        // The factor is 1 at either edge of the range and reaches 10 at the extremes. A rate of
        // 0.6 multiplies sgm by 2.8; a rate of 0.2 divides it by 4.
        if (rate > 0.5)
            sgm *= 1.0 + 18.0 * (rate - 0.5);
        else if (rate < 0.3)
            sgm /= 1.0 + 30.0 * (0.3 - rate);
    }
    // The last cycle still updates start but leaves sgm alone, so the result pairs that cycle's
    // mean with the width it ran with.
    EXPECT_EQ(r.start, start);
    EXPECT_NEAR(r.sgm, sgm, 1e-12);
}

// A seed of the user's own reaches every chain of both stages: each starts
// from that seed's state, moved by its stream's jumps of 2^100 as without
// one, and draws other numbers than the fixed seed's chains.
TEST(Stages, ASeedStartsEveryChainFromItsStateAndTheUsualJumps)
{
    SmallTable t;
    const ChainSettings seeded{cmmn::CellEvaluation::Fast, {}, 20250101u};
    MainStageResult r = runMainStage(t.data(), 0.3, 0.15, {}, seeded);
    MainStageResult fixed = runMainStage(t.data(), 0.3, 0.15, {}, {cmmn::CellEvaluation::Fast, {}});
    ASSERT_FALSE(r.failure.has_value());
    for (std::int32_t i = 0; i < 4; ++i) {
        MCMCPolyChoric direct;
        // Has to be set before Init, which leaves the generator already seeded and jumped, as the
        // slot checks below show.
        direct.seed = 20250101u;
        direct.Init("x", i + 1, 3000, 3, 3, t.N(), t.X.data(), t.Y.data(), 0.3, t.Cx.data(), t.Cy.data(), 0.15);
        rnp2to191::RNP2to191 stream(20250101u);
        // Runs i + 1 times: one jump for chain 0, four for chain 3.
        for (std::int32_t j = 0; j <= i; ++j)
            stream.Jump2toj(100);
        for (int slot = 0; slot < 3; ++slot) {
            // Checked before do_mcmc, because drawing moves the generator on.
            EXPECT_EQ(direct.rn->x1[slot], stream.x1[slot]) << i;
            EXPECT_EQ(direct.rn->x2[slot], stream.x2[slot]) << i;
        }
        direct.do_mcmc();
        EXPECT_EQ(std::vector<double>(r.chains[i]->rho, r.chains[i]->rho + 3001),
                  std::vector<double>(direct.rho, direct.rho + 3001))
            << i;
        EXPECT_NE(std::vector<double>(r.chains[i]->rho, r.chains[i]->rho + 3001),
                  std::vector<double>(fixed.chains[i]->rho, fixed.chains[i]->rho + 3001))
            << i;
    }

    const TuningResult tuning = runAdaptiveStage(t.data(), 0.2, {}, seeded);
    MCMCPolyChoric first;
    first.seed = 20250101u;
    // The first tuning cycle uses the seed's state without a jump, with the stage's first proposal
    // width of 0.1.
    first.Init("x", 0, 2000, 3, 3, t.N(), t.X.data(), t.Y.data(), 0.2, t.Cx.data(), t.Cy.data(), 0.1);
    first.do_mcmc();
    EXPECT_EQ(tuning.history.front().accepted, first.cnt_rho);
    EXPECT_NE(tuning.history.front().accepted, runAdaptiveStage(t.data(), 0.2, {}).history.front().accepted);
}

}  // namespace
