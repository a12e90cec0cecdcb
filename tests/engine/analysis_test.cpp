// The analysis as an object: its results are the chains the sampler gives
// when run by hand, two analyses at once give the bits each gives alone, a
// stop request ends the run promptly without results, and data the chains
// cannot take fail with their reason.
#include "engine/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/analysis_fixtures.h"
#include "engine/report_lines.h"
#include "platform/number_text.h"
#include "sampler/mcmc_polychoric.h"

namespace {

std::vector<std::uint64_t> bits(const std::vector<double>& v)
{
    // Comparing bits is stricter than comparing doubles: 0.0 and -0.0 differ, and a NaN equals
    // itself if its bits are the same.
    std::vector<std::uint64_t> b;
    for (double x : v)
        b.push_back(std::bit_cast<std::uint64_t>(x));
    return b;
}

// Everything an analysis produced, as bits, for comparing two runs exactly.
std::vector<std::uint64_t> fingerprint(const engine::Analysis& a)
{
    // A run that was cancelled or failed gives an empty print, which cannot equal that of a
    // completed run.
    const engine::Results* r = a.results();
    if (!r)
        return {};
    std::vector<std::uint64_t> f;
    for (const auto& c : r->tuning.history) {
        f.push_back(std::bit_cast<std::uint64_t>(c.start));
        f.push_back(std::bit_cast<std::uint64_t>(c.sgm));
        f.push_back(static_cast<std::uint64_t>(c.accepted));
    }
    // Chains go in by their index, not by the order in which they finished, so the print does not
    // depend on how the threads were scheduled.
    for (const auto& c : r->chains) {
        const auto s = bits(c.states);
        f.insert(f.end(), s.begin(), s.end());
        f.push_back(static_cast<std::uint64_t>(c.accepted));
    }
    const auto p = bits(r->pooled);
    f.insert(f.end(), p.begin(), p.end());
    for (double v : {r->summary.mean, r->summary.Q1, r->summary.Med, r->summary.Q3, r->summary.L95, r->summary.U95})
        f.push_back(std::bit_cast<std::uint64_t>(v));
    return f;
}

TEST(Analysis, ResultsAreTheChainsRunByHandFromTheTunedStartAndScale)
{
    const engine::DataSet d = testsupport::smallDataSet();
    engine::Analysis a(d);
    ASSERT_EQ(a.run(), engine::RunEnd::completed);
    const engine::Results& r = *a.results();
    ASSERT_EQ(r.chains.size(), 4u);
    ASSERT_EQ(r.tuning.history.size(), static_cast<std::size_t>(r.tuning.cycles));
    // The first tuning cycle starts from the sample correlation with scale 0.1; the main chains
    // below take the start and scale that tuning ended with.
    EXPECT_EQ(r.tuning.history.front().start, d.r);
    EXPECT_EQ(r.tuning.history.front().sgm, 0.1);

    std::vector<double> pool;
    for (std::int32_t c = 0; c < 4; ++c) {
        MyMCMC::MCMCPolyChoric chain;
        // Chain c is initialised with c + 1, so the four chains are numbered 1 to 4. All share the
        // tuned start and scale.
        chain.Init("", c + 1, 3000, d.Kx, d.Ky, d.N, d.X.data(), d.Y.data(), r.tuning.start, d.Cx.data(),
                   d.Cy.data(), r.tuning.sgm);
        chain.cells = cmmn::CellEvaluation::AsWritten;
        chain.do_mcmc();
        // Element 0 of rho is left out; the 3000 states after it are the ones the analysis keeps.
        const std::vector<double> states(chain.rho + 1, chain.rho + 3001);
        EXPECT_EQ(bits(r.chains[c].states), bits(states)) << c;
        EXPECT_EQ(r.chains[c].accepted, chain.cnt_rho) << c;
        pool.insert(pool.end(), states.begin(), states.end());
    }
    std::sort(pool.begin(), pool.end());
    EXPECT_EQ(bits(r.pooled), bits(pool));
    // Summed after sorting, because floating-point addition depends on the order and the mean is
    // compared exactly. The divisor is 4 chains of 3000 draws.
    double sum = 0.0;
    for (double v : pool)
        sum += v;
    EXPECT_EQ(r.summary.mean, sum / 12000.0);
    // Each quantile is a single order statistic without interpolation, at zero-based index 12000
    // p: 0.25 gives 3000, 0.025 gives 300 and 0.975 gives 11700.
    EXPECT_EQ(r.summary.Q1, pool[3000]);
    EXPECT_EQ(r.summary.Med, pool[6000]);
    EXPECT_EQ(r.summary.Q3, pool[9000]);
    EXPECT_EQ(r.summary.L95, pool[300]);
    EXPECT_EQ(r.summary.U95, pool[11700]);
}

TEST(Analysis, TwoAtOnceOnTheirOwnThreadsGiveTheBitsEachGivesAlone)
{
    const engine::DataSet first = testsupport::smallDataSet();
    const engine::DataSet second = testsupport::squareDataSet(4);
    std::vector<std::uint64_t> alone[2];
    {
        // The reference prints come from runs made one after the other, and both must complete, or
        // an empty print could match another empty one.
        engine::Analysis a(first), b(second);
        ASSERT_EQ(a.run(), engine::RunEnd::completed);
        ASSERT_EQ(b.run(), engine::RunEnd::completed);
        alone[0] = fingerprint(a);
        alone[1] = fingerprint(b);
    }
    // If the two prints were equal, results swapped between the analyses would go unnoticed below.
    ASSERT_NE(alone[0], alone[1]);
    for (const engine::MainChainRunner runner : {engine::MainChainRunner::ownThreads, engine::MainChainRunner::taskPool}) {
        engine::Settings settings;
        settings.mainChains = runner;
        engine::Analysis a(first, settings), b(second, settings);
        // The return value of run() is dropped here; a run that did not complete shows up as an
        // empty print after the joins.
        std::thread ta([&a] { a.run(); });
        std::thread tb([&b] { b.run(); });
        ta.join();
        tb.join();
        EXPECT_EQ(fingerprint(a), alone[0]) << static_cast<int>(runner);
        EXPECT_EQ(fingerprint(b), alone[1]) << static_cast<int>(runner);
    }
}

// Counts the chains' calls and tells a waiting thread when a chain has begun
// its iterations.
class WatchingProgress : public engine::Progress {
public:
    // Each chain's object keeps a reference to this one, so the WatchingProgress must outlive the
    // run it is passed to.
    std::unique_ptr<MyMCMC::ChainProgress> chainProgress(engine::ChainId) override
    {
        return std::make_unique<Chain>(*this);
    }
    void waitForIterations()
    {
        std::unique_lock lock(m_);
        // The predicate covers a chain that began iterating before this wait, as well as spurious
        // wake-ups.
        cv_.wait(lock, [this] { return iterating_; });
    }
    // Atomic because chains may report from several threads at once.
    std::atomic<int> started{0};
    std::atomic<int> ended{0};

private:
    struct Chain : MyMCMC::ChainProgress {
        explicit Chain(WatchingProgress& w) : w(w) {}
        void started() override { ++w.started; }
        void reached(std::int32_t, std::int32_t) override
        {
            // The flag is set under the mutex that the waiter holds while testing it, so the
            // notification cannot fall between its test and its sleep. Later calls set it again
            // without effect, as it is never reset.
            std::lock_guard lock(w.m_);
            w.iterating_ = true;
            w.cv_.notify_all();
        }
        void ended() override { ++w.ended; }
        WatchingProgress& w;
    };
    std::mutex m_;
    std::condition_variable cv_;
    bool iterating_ = false;
};

// A stop while the chains work on a 60 x 60 table (a tenth of a second a
// table, thousands of tables a chain) ends the run cancelled, with nothing
// kept. That the table itself sees the stop is CellTableStop's; how soon is
// a measure, not a test's bound: the bound here is loose enough for a
// loaded machine and still far below the run's length.
TEST(Analysis, StopDuringALargeTableEndsCancelled)
{
    engine::Settings settings;
    settings.cells = cmmn::CellEvaluation::AsWritten;
    engine::Analysis a(testsupport::squareDataSet(60), settings);
    WatchingProgress progress;
    std::atomic<bool> returned{false};
    // run() blocks until the analysis ends, so it gets its own thread and this one stays free to
    // request the stop.
    std::thread runner([&] {
        a.run(&progress);
        returned = true;
    });
    progress.waitForIterations();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // well inside a table
    // Had the run already ended, the stop would have nothing to interrupt and the checks below
    // would say nothing about it.
    ASSERT_FALSE(returned.load());
    const auto t0 = std::chrono::steady_clock::now();
    a.requestStop();
    runner.join();
    // Taken after the join, so it spans the time from the request until the runner thread has
    // finished.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(a.end(), engine::RunEnd::cancelled);
    EXPECT_EQ(a.results(), nullptr);
    EXPECT_FALSE(a.failure().has_value());
    // Chains that were cut short must report their end too, so the two counts balance after a
    // cancelled run.
    EXPECT_EQ(progress.started.load(), progress.ended.load());
    EXPECT_THROW(a.densityPass(0.005), std::logic_error);
}

TEST(Analysis, StopBeforeTheRunStartsNoChain)
{
    engine::Analysis a(testsupport::smallDataSet());
    WatchingProgress progress;
    // A request made before run() must still hold when it starts: run() may not clear it, and no
    // chain may report a start.
    a.requestStop();
    EXPECT_EQ(a.run(&progress), engine::RunEnd::cancelled);
    EXPECT_EQ(progress.started.load(), 0);
    EXPECT_EQ(a.results(), nullptr);
}

TEST(Analysis, DataTheChainsCannotTakeFailWithTheReasonAndNoChain)
{
    engine::DataSet nanStart = testsupport::smallDataSet();
    nanStart.r = std::numeric_limits<double>::quiet_NaN();
    engine::DataSet badCode = testsupport::smallDataSet();
    // One above the highest category, as Ky is 3.
    badCode.Y[5] = 4;
    engine::DataSet oneCategory = testsupport::smallDataSet();
    // With one category there are no thresholds, so Cy is emptied to match. Y still holds codes 2
    // and 3, now out of range as well, so the expected fault also fixes that too few categories is
    // reported ahead of a bad code.
    oneCategory.Ky = 1;
    oneCategory.Cy.clear();
    engine::DataSet shortCodes = testsupport::smallDataSet();
    // X now has 99 codes while N and Y stay at 100.
    shortCodes.X.pop_back();
    const struct {
        const engine::DataSet& data;
        engine::DataFault fault;
    } rows[] = {
        {nanStart, engine::DataFault::correlationNotANumber},
        {badCode, engine::DataFault::codeOutOfRange},
        {oneCategory, engine::DataFault::tooFewCategories},
        {shortCodes, engine::DataFault::casesNotCodes},
    };
    for (const auto& row : rows) {
        engine::Analysis a(row.data);
        WatchingProgress progress;
        EXPECT_EQ(a.run(&progress), engine::RunEnd::failed);
        // Asserted, not just expected, because the next lines dereference the failure.
        ASSERT_TRUE(a.failure().has_value());
        EXPECT_EQ(a.failure()->where, engine::Failure::Where::data);
        EXPECT_EQ(std::get<engine::DataFault>(a.failure()->cause), row.fault);
        // The refusal has to come before tuning as well as before the main chains: no chain of any
        // kind may have started.
        EXPECT_EQ(progress.started.load(), 0);
        EXPECT_EQ(a.results(), nullptr);
    }
}

}  // namespace
