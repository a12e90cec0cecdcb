// The matrix runner: every pair once, in its place; pairs the data refuse
// keep the one-pair sentence while the others go on; the same bits on any
// number of threads; a stop keeps exactly the pairs that finished.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <stop_token>
#include <thread>

#include "matrix/matrix_run.h"
#include "matrix/questionnaire.h"
#include "texts/matrix_pair_text.h"

namespace {

using matrix::PairStatus;

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two figures are the same when both are missing, or both hold the same bits.
bool sameBits(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || sameBits(*a, *b));
}

void expectSameFigures(const matrix::PairResult& a, const matrix::PairResult& b)
{
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.message, b.message);
    EXPECT_EQ(a.N, b.N);
    using F = matrix::PairFigures;
    static constexpr std::optional<double> F::*figures[] = {&F::mean, &F::sd, &F::q025, &F::q25, &F::q50, &F::q75, &F::q975,
                                             &F::hpdLower, &F::hpdUpper, &F::map, &F::rhat, &F::essBulk,
                                             &F::essTail, &F::mlEstimate, &F::mlSe, &F::g2, &F::df, &F::pValue};
    for (std::size_t k = 0; k < std::size(figures); ++k)
        EXPECT_TRUE(sameBits(a.figures.*figures[k], b.figures.*figures[k]))
            << "figure " << k << " of pair " << a.first << "," << a.second;
    EXPECT_EQ(a.draws, b.draws);
}

// q3's top category is answered only where q1 is missing, so the pair
// (q1, q3) loses it under pairwise deletion; q2 and q4 keep theirs.
import::ItemSet fourItems()
{
    import::ItemSet set = testsupport::questionnaire(90, {{-0.5, 0.5}, {-0.3, 0.4, 1.0}, {0.0, 0.6}, {-0.2}},
                                                     {0.7, 0.6, 0.5, 0.6}, {5, 0, 0, 7});
    auto& q1 = set.items[0].codes;
    auto& q3 = set.items[2].codes;
    for (std::size_t i = 0; i < q3.size(); ++i)
        if (q3[i] == 3 && q1[i] != 0)
            q3[i] = 2;
    q3[0] = 3;
    q1[0] = 0;
    return set;
}

TEST(MatrixRun, PairIndexWalksTheUpperTriangleRowByRow)
{
    std::size_t expected = 0;
    for (std::size_t n : {2u, 3u, 7u})
        for (std::size_t i = 0, k = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j, ++k)
                EXPECT_EQ(matrix::pairIndex(i, j, n), k) << n << ": " << i << "," << j;
    (void)expected;
}

TEST(MatrixRun, EveryPairOnceWithTheOnePairSentenceWhereTheDataRefuse)
{
    const import::ItemSet set = fourItems();
    std::size_t calls = 0;
    const matrix::MatrixRun run =
        matrix::runMatrix(set, {2, true}, {}, [&](std::size_t done, std::size_t total) {
            ++calls;
            EXPECT_EQ(done, calls);
            EXPECT_EQ(total, 6u);
        });
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(calls, 6u);
    ASSERT_EQ(run.pairs.size(), 6u);
    for (const matrix::PairResult& p : run.pairs) {
        EXPECT_LT(p.first, p.second);
        EXPECT_EQ(&p, &run.pairs[matrix::pairIndex(p.first, p.second, 4)]);
        EXPECT_EQ(p.Kx, set.items[p.first].K());
        EXPECT_EQ(p.Ky, set.items[p.second].K());
        const bool refused = p.first == 0 && p.second == 2;
        if (refused) {
            EXPECT_EQ(p.status, PairStatus::notEstimable);
            EXPECT_EQ(p.message, "The estimation cannot run: category 3 of the second variable has no cases.");
            EXPECT_TRUE(p.draws.empty());
            EXPECT_FALSE(p.figures.mean.has_value());
        } else {
            EXPECT_EQ(p.status, PairStatus::estimated) << p.message.value_or("");
            EXPECT_EQ(p.draws.size(), 12000u);
            EXPECT_TRUE(std::is_sorted(p.draws.begin(), p.draws.end()));
            ASSERT_TRUE(p.figures.mean && p.figures.q025 && p.figures.q50 && p.figures.q975);
            EXPECT_GT(*p.figures.mean, 0.0);  // every item loads positively on the factor
            EXPECT_LE(*p.figures.q025, *p.figures.q50);
            EXPECT_LE(*p.figures.q50, *p.figures.q975);
        }
    }
    // Pairwise deletion: q1 misses every fifth case, q4 every seventh.
    EXPECT_EQ(run.pairs[matrix::pairIndex(1, 2, 4)].N, 90);
    EXPECT_EQ(run.pairs[matrix::pairIndex(0, 1, 4)].N, 90 - 18);
}

TEST(MatrixRun, OneThreadAndSeveralGiveTheSameBits)
{
    const import::ItemSet set = testsupport::questionnaire(60, {{-0.4, 0.4}, {0.0}, {-0.6, 0.1, 0.8}},
                                                           {0.8, 0.5, 0.6}, {0, 4, 9});
    const matrix::MatrixRun one = matrix::runMatrix(set, {1, true}, {});
    const matrix::MatrixRun many = matrix::runMatrix(set, {4, true}, {});
    // On four threads every pair is among the last to start, and their
    // tables are cut into pieces for several cores; one thread cuts only the
    // last pair's; here none is cut.
    const matrix::MatrixRun whole =
        matrix::runMatrix(set, {4, true, cmmn::CellEvaluation::Shared, cmmn::CellEvaluation::Shared}, {});
    ASSERT_EQ(one.pairs.size(), many.pairs.size());
    ASSERT_EQ(one.pairs.size(), whole.pairs.size());
    for (std::size_t k = 0; k < one.pairs.size(); ++k) {
        expectSameFigures(one.pairs[k], many.pairs[k]);
        expectSameFigures(one.pairs[k], whole.pairs[k]);
    }
}

TEST(MatrixRun, StopKeepsThePairsThatFinishedAndNothingHalfDone)
{
    const import::ItemSet set = testsupport::questionnaire(60, {{-0.4, 0.4}, {0.0}, {-0.6, 0.1}, {0.2}},
                                                           {0.8, 0.5, 0.6, 0.7}, {0, 4, 9, 0});
    // A stop after the last pair has finished leaves the run whole.
    std::stop_source late;
    const matrix::MatrixRun whole = matrix::runMatrix(set, {1, true}, late.get_token(), [&](std::size_t done, std::size_t total) {
        if (done == total)
            late.request_stop();
    });
    EXPECT_FALSE(whole.cancelled);

    std::stop_source stop;
    const matrix::MatrixRun part = matrix::runMatrix(set, {1, true}, stop.get_token(), [&](std::size_t done, std::size_t) {
        if (done == 2)
            stop.request_stop();
    });
    EXPECT_TRUE(part.cancelled);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < part.pairs.size(); ++k) {
        const matrix::PairResult& p = part.pairs[k];
        if (p.status == PairStatus::cancelled) {
            EXPECT_TRUE(p.draws.empty());
            EXPECT_FALSE(p.figures.mean.has_value());
            EXPECT_EQ(p.message, texts::pairStoppedBeforeStartText());
            continue;
        }
        ++kept;
        expectSameFigures(p, whole.pairs[k]);
    }
    EXPECT_EQ(kept, 2u);  // one thread: the stop comes before the third pair starts

    std::stop_source early;
    early.request_stop();
    const matrix::MatrixRun none = matrix::runMatrix(set, {2, true}, early.get_token());
    EXPECT_TRUE(none.cancelled);
    for (const matrix::PairResult& p : none.pairs)
        EXPECT_EQ(p.status, PairStatus::cancelled);
}

// The pair of the largest table starts first: one thread stopped after the
// first pair has finished that pair alone, wherever it stands in the matrix.
TEST(MatrixRun, TheLargestTableStartsFirst)
{
    const import::ItemSet set = testsupport::questionnaire(60, {{0.0}, {-0.4, 0.4}, {-0.6, 0.0, 0.6}},
                                                           {0.7, 0.6, 0.5}, {0, 0, 0});
    std::stop_source stop;
    const matrix::MatrixRun run =
        matrix::runMatrix(set, {1, true}, stop.get_token(), [&](std::size_t, std::size_t) { stop.request_stop(); });
    for (const matrix::PairResult& p : run.pairs) {
        const bool largest = p.first == 1 && p.second == 2;  // 3 x 4 cells
        EXPECT_EQ(p.status, largest ? PairStatus::estimated : PairStatus::cancelled) << p.first << "," << p.second;
    }
}

// A stop from another thread ends the pair that is running, not only the
// pairs after it: a pair of this size runs for seconds, the stop comes
// after a few milliseconds, and nothing of the pair is kept.
TEST(MatrixRun, AStopEndsThePairThatIsRunning)
{
    const import::ItemSet set = testsupport::questionnaire(2000, {{-1.2, -0.6, 0.0, 0.6, 1.2}, {-1.0, -0.3, 0.3, 1.0, 1.5}},
                                                           {0.7, 0.6}, {0, 0});
    std::stop_source stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.request_stop();
    });
    const matrix::MatrixRun run = matrix::runMatrix(set, {1, true}, stop.get_token());
    stopper.join();
    EXPECT_TRUE(run.cancelled);
    ASSERT_EQ(run.pairs.size(), 1u);
    EXPECT_EQ(run.pairs[0].status, PairStatus::cancelled);
    EXPECT_EQ(run.pairs[0].message, texts::pairStoppedWhileRunningText());
    EXPECT_TRUE(run.pairs[0].draws.empty());
}

TEST(MatrixRun, WithoutDrawsKeepsTheFigures)
{
    const import::ItemSet set = testsupport::questionnaire(50, {{0.0}, {0.0}}, {0.7, 0.7}, {0, 0});
    const matrix::MatrixRun withDraws = matrix::runMatrix(set, {1, true}, {});
    const matrix::MatrixRun without = matrix::runMatrix(set, {1, false}, {});
    EXPECT_TRUE(without.pairs[0].draws.empty());
    EXPECT_TRUE(sameBits(withDraws.pairs[0].figures.mean, without.pairs[0].figures.mean));
}

}  // namespace
