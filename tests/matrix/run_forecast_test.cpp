// The time a matrix run is said to take before it starts: asked for only
// when an item is chosen beyond an answer scale's size, counting the pairs
// the run can estimate, spread over the run's threads (tests/texts/forecast_text_test.cpp
// shows how it is told).
#include <gtest/gtest.h>

#include <tbb/info.h>

#include <algorithm>
#include <stop_token>

#include "matrix/questionnaire.h"
#include "matrix/run_forecast.h"

namespace {

std::vector<double> evenCuts(int count)
{
    std::vector<double> cuts;
    for (int k = 0; k < count; ++k)
        cuts.push_back(-2.0 + 4.0 * (k + 1) / (count + 1));
    return cuts;
}

// q1 has 21 categories (one beyond an answer scale), q2 exactly 20, q3 three.
import::ItemSet wideAndNarrow()
{
    return testsupport::questionnaire(80, {evenCuts(20), evenCuts(19), {-0.4, 0.5}}, {0.7, 0.6, 0.5}, {0, 6, 0});
}

TEST(RunForecast, OnlyItemsBeyondAnAnswerScaleAreWide)
{
    const auto wide = import::wideItems(wideAndNarrow());
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].name, "q1");
    EXPECT_EQ(wide[0].categories, 21);
    EXPECT_TRUE(import::wideItems(testsupport::questionnaire(30, {{0.0}, {0.0}}, {0.5, 0.5}, {0, 0})).empty());
}

TEST(RunForecast, TheWholeRunsCoreTimeIsSpreadOverItsThreads)
{
    const std::stop_token go;
    const import::ItemSet set = wideAndNarrow();
    const matrix::RunForecast one = matrix::forecastRun(set, 1, go);
    EXPECT_EQ(one.threads, 1);
    ASSERT_GT(one.slowestPair, 0.0);
    // On one thread the run lasts its pairs' whole core time: the slowest
    // pair's tuning and four main chains at least, where alone its four
    // main chains run side by side: (2*2000 + 4*3000) / (2*2000 + 3000).
    EXPECT_GE(one.seconds, one.slowestPair * 16000.0 / 7000.0 * 0.999);
    // Asked for 64 threads, the run gets the processors there are.
    const matrix::RunForecast many = matrix::forecastRun(set, 64, go);
    EXPECT_EQ(many.threads, std::min(64, tbb::info::default_concurrency()));
    // Three pairs on at least as many threads: no faster than the slowest
    // pair alone.
    if (many.threads >= 3)
        EXPECT_DOUBLE_EQ(many.seconds, many.slowestPair);
    else
        EXPECT_GT(many.seconds, many.slowestPair);
    EXPECT_EQ(many.wide.size(), 1u);
}

TEST(RunForecast, PairsTheRunRefusesAndAStoppedForecastCostNothing)
{
    // q2 is answered only where q1 is not: the pair has no cases.
    import::ItemSet set = testsupport::questionnaire(40, {evenCuts(24), {0.0}}, {0.6, 0.6}, {0, 0});
    for (std::size_t i = 0; i < set.items[1].codes.size(); ++i)
        set.items[i % 2].codes[i] = 0;
    const std::stop_token go;
    const matrix::RunForecast refused = matrix::forecastRun(set, 2, go);
    EXPECT_EQ(refused.seconds, 0.0);
    EXPECT_EQ(refused.slowestPair, 0.0);

    std::stop_source stop;
    stop.request_stop();
    const matrix::RunForecast stopped = matrix::forecastRun(wideAndNarrow(), 2, stop.get_token());
    EXPECT_EQ(stopped.seconds, 0.0);
    EXPECT_EQ(stopped.wide.size(), 1u);
}

// 45 pairs of two seconds each on 13 threads take about 7 s: when the first
// pair finishes the other twelve of its wave are nearly done as well.
TEST(RunForecast, TheTimeLeftCountsThePairsRunningSideBySide)
{
    const struct {
        std::size_t done, total;
        double elapsed;
        int threads;
        double left;
    } cases[] = {
        {1, 45, 2.0, 13, 2.0 * 44 / 13},  // the first of a wave
        {12, 45, 2.0, 13, 2.0 * 33 / 13},
        {20, 45, 6.0, 13, 6.0 / 20 * 25},  // past the first wave: the pace so far
        {1, 3, 2.0, 13, 2.0 * 2 / 3},     // fewer pairs than threads
        {1, 3, 2.0, 1, 4.0},              // one after the other
        {2, 4, 3.0, 0, 3.0},              // no thread count: one
    };
    for (const auto& c : cases) {
        const auto left = matrix::remainingSeconds(c.done, c.total, c.elapsed, c.threads);
        ASSERT_TRUE(left.has_value()) << c.done << " of " << c.total;
        EXPECT_DOUBLE_EQ(*left, c.left) << c.done << " of " << c.total << " on " << c.threads;
    }
    EXPECT_FALSE(matrix::remainingSeconds(0, 45, 1.0, 13).has_value());
    EXPECT_FALSE(matrix::remainingSeconds(45, 45, 9.0, 13).has_value());
    // More threads than the pool has are not made (the pool would refuse
    // them): the run, its forecast and its time left count what it gets.
    const int cores = tbb::info::default_concurrency();
    EXPECT_EQ(matrix::runThreads(3), std::min(3, cores));
    EXPECT_EQ(matrix::runThreads(1), 1);
    EXPECT_EQ(matrix::runThreads(0), cores);
    EXPECT_EQ(matrix::runThreads(4096), cores);
}

}  // namespace
