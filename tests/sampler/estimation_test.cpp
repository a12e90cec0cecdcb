/*
 * Runs the estimation stages on a small table and checks them against chains set up by hand. A
 * recorder supplies the progress factory, so the captions, the order of creation and every
 * progress call can be inspected after a stage has returned. The pooling test feeds chains with
 * known contents, because pooled draws and their summary pass through shared globals in cmmn.
 * Failure tests make one chain's display throw or pass an unusable start value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "sampler/adaptive_stage.h"
#include "sampler/estimation.h"
#include "sampler/main_stage.h"
#include "sampler/pooled_draws.h"
#include "sampler/posterior_summary.h"
#include "sampler/recording_progress.h"
#include "sampler/small_table.h"

namespace {

using namespace MyMCMC;

// Passes every call on to a recorder that outlives the stage.
class Forwarder : public ChainProgress {
public:
    explicit Forwarder(ChainProgress* to) : to_(to) {}
    void open(const std::string& c) override { to_->open(c); }
    void show(const std::string& t) override { to_->show(t); }
    void close() override { to_->close(); }

private:
    // Not owned: the recorder keeps the target, so its call list survives the stage destroying
    // this object.
    ChainProgress* to_;
};

// Records what a factory was asked for and what each chain reported.
struct Recorder {
    // The three lists run in parallel, with entry i belonging to the i-th factory call.
    std::vector<std::unique_ptr<RecordingProgress>> made;
    std::vector<std::string> captions;
    std::vector<std::int32_t> indices;
    std::string failOn;
    std::int32_t failIndex = -1;

    ProgressFactory factory()
    {
        // The lambda holds a pointer to this recorder, which must therefore stay in place while
        // the factory is in use. The lists have no lock, so factory calls must not overlap.
        return [this](const std::string& caption, std::int32_t index) {
            auto p = std::make_unique<RecordingProgress>();
            if (index == failIndex)
                p->failOn = failOn;
            // Takes the raw pointer before p is moved away; moving the unique_ptr leaves the
            // object where it is.
            auto forward = std::make_unique<Forwarder>(p.get());
            made.push_back(std::move(p));
            captions.push_back(caption);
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
        // One slot more than NSimu, since slot 0 holds the starting value.
        ch->rho = new double[3001];
        // Larger than any draw (the maximum is 1.1999), so pooling it by mistake would show at the
        // top of the sorted values.
        ch->rho[0] = 5.0;  // a starting value is not a draw
        for (int k = 0; k < 3000; ++k)
            ch->rho[k + 1] = (11999 - (3000 * c + k)) / 10000.0;
        chains.push_back(std::move(ch));
    }
    return chains;
}

TEST(Pooling, SortedDrawsWithoutStartsAndTheFiveSummaryLines)
{
    poolDraws(descendingChains());
    ASSERT_EQ(cmmn::n_smpls, 12000);
    ASSERT_EQ(cmmn::smpls_rho.size(), 12000u);
    for (int i = 0; i < 12000; ++i)
        ASSERT_EQ(cmmn::smpls_rho[i], i / 10000.0) << i;
    // The quartiles are the values at indices 3000, 6000 and 9000. The median is therefore 0.60000
    // and not the average of the two middle values, 0.59995.
    EXPECT_EQ(summaryLines(), (std::vector<std::string>{
                                  "",
                                  "rho...",
                                  "mean = 0.59995",
                                  "Q1 = 0.30000   Med = 0.60000   Q3 = 0.90000",
                                  "95% CI = [0.03000, 1.17000]",  // 301st and 11701st smallest
                              }));
}

TEST(MainStage, FourChainsFromTheirOwnStreamsInOrder)
{
    SmallTable t;
    Recorder rec;
    MainStageResult r = runMainStage(t.data(), 0.3, 0.15, rec.factory(), nullptr);
    ASSERT_TRUE(r.failure.empty()) << r.failure;
    ASSERT_EQ(r.chains.size(), 4u);
    EXPECT_EQ(rec.captions, (std::vector<std::string>{"Main MCMC-0", "Main MCMC-1", "Main MCMC-2", "Main MCMC-3"}));
    for (std::int32_t i = 0; i < 4; ++i) {
        MCMCPolyChoric direct;
        // Chain i uses stream i + 1; stream 0 is the one the adaptive cycles run on.
        direct.Init("x", i + 1, 3000, 3, 3, t.N(), t.X.data(), t.Y.data(), 0.3, t.Cx.data(), t.Cy.data(), 0.15);
        direct.do_mcmc();
        EXPECT_EQ(r.chains[i]->cnt_rho, direct.cnt_rho) << i;
        EXPECT_EQ(std::vector<double>(r.chains[i]->rho, r.chains[i]->rho + 3001),
                  std::vector<double>(direct.rho, direct.rho + 3001))
            << i;
        EXPECT_EQ(rec.made[i]->calls.size(), 18u);  // open, start, 15 counts, close
        // Counts are shown every 200 states from 0, so call 2 + k reports 200 k and call 16 is the
        // last count.
        EXPECT_EQ(rec.made[i]->calls[16], "show:\n2800/3000");
    }
}

TEST(MainStage, ChainFailingOnItsWorkerLetsTheOthersFinish)
{
    SmallTable t;
    Recorder rec;
    rec.failIndex = 2;
    rec.failOn = "\n1000/3000";
    int waits = 0;
    // The callback runs once per chain, the failing one included, and returns only when that chain
    // is done.
    MainStageResult r = runMainStage(t.data(), 0.3, 0.15, rec.factory(), [&waits](const std::atomic<bool>& done) {
        ++waits;
        while (!done.load())
            std::this_thread::yield();
    });
    EXPECT_EQ(waits, 4);
    EXPECT_EQ(r.failure, "Main MCMC-2: show failed at \n1000/3000");
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(rec.made[i]->calls.back(), "close") << i;
        EXPECT_EQ(rec.made[i]->calls.size(), 18u) << i;
    }
    EXPECT_EQ(rec.made[2]->calls.back(), "close");
    // Open, start, the six counts 0 to 1000 of which the last one throws, and a close that still
    // happens.
    EXPECT_EQ(rec.made[2]->calls.size(), 9u);
}

TEST(AdaptiveStage, CyclesUntilTheRateLiesInRangeWithTheirCaptions)
{
    SmallTable t(10);  // a sharp likelihood: 0.1 is too wide a first proposal
    Recorder rec;
    TuningResult r = runAdaptiveStage(t.data(), 0.2, rec.factory());
    // Also guards the access to captions[1] below.
    ASSERT_GE(r.cycles, 2);
    ASSERT_EQ(rec.captions.size(), static_cast<std::size_t>(r.cycles));
    EXPECT_EQ(rec.captions[0], "Adaptive stage...chk_adap = -1\ncnt_adap = 1");
    EXPECT_EQ(rec.captions[1], "Adaptive stage...chk_adap = 1\ncnt_adap = 2");

    // Replay with chains of our own and the factor's closed forms.
    double start = 0.2, sgm = 0.1;
    // Each cycle starts from the mean of the previous cycle's draws with the rescaled proposal
    // width, so any deviation carries into the later cycles.
    for (std::int32_t cycle = 1; cycle <= r.cycles; ++cycle) {
        MCMCPolyChoric c;
        c.Init("x", 0, 2000, 3, 3, t.N(), t.X.data(), t.Y.data(), start, t.Cx.data(), t.Cy.data(), sgm);
        c.do_mcmc();
        double sum = 0.0;
        for (int i = 1; i <= 2000; ++i)
            sum += c.rho[i];
        start = sum / 2000.0;
        const double rate = c.cnt_rho / 2000.0;
        const bool inRange = rate >= 0.3 && rate <= 0.5;
        EXPECT_EQ(inRange, cycle == r.cycles) << cycle;
        // A rate of 0.6 multiplies the width by 2.8 and a rate of 0.2 divides it by 4. A rate in
        // range leaves it alone, so the final sgm is the one the last cycle ran with.
        if (rate > 0.5)
            sgm *= 1.0 + 18.0 * (rate - 0.5);
        else if (rate < 0.3)
            sgm /= 1.0 + 30.0 * (0.3 - rate);
    }
    EXPECT_EQ(r.start, start);
    EXPECT_NEAR(r.sgm, sgm, 1e-12);
}

TEST(Estimation, StartThatIsNotANumberIsRefusedBeforeAnyChain)
{
    SmallTable t;
    Recorder rec;
    EstimationSetup setup{rec.factory(), rec.factory(), nullptr};
    EstimationResult r = runEstimation(t.data(), std::numeric_limits<double>::quiet_NaN(), setup);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.failure.empty());
    // The factory was never called, so the refusal came before any chain got a display.
    EXPECT_TRUE(rec.made.empty());
}

}  // namespace
