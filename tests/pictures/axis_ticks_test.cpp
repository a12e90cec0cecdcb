/*
 * Checks roundTicks and roundStep against tables of cases. roundTicks takes a range and a limit on
 * intervals and gives the multiples of a round step that lie in that range, both ends included;
 * roundStep gives the step alone. The cases share no state, so one can be added or dropped without
 * touching the others.
 */
#include "pictures/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Each row's ticks worked out by hand: the range over the most intervals
// gives the least step, rounded up to 1, 2 or 5 times a power of ten.
TEST(AxisTicks, RoundMultiplesOfOneTwoOrFiveTimesAPowerOfTen)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double lo, hi;
        int intervals;
        std::vector<double> ticks;
    } rows[] = {
        {"3000 iterations: 2999 / 8 = 375, up to 500", 1, 3000, 8, {500, 1000, 1500, 2000, 2500, 3000}},
        {"2000 iterations: 1999 / 8 = 250, up to 500", 1, 2000, 8, {500, 1000, 1500, 2000}},
        {"50 iterations: 49 / 8 = 6.1, up to 10", 1, 50, 8, {10, 20, 30, 40, 50}},
        {"one iteration", 1, 1, 8, {1}},
        {"rho 0.2345 to 0.7891: 0.111 up to 0.2", 0.2345, 0.7891, 5, {0.4, 0.6}},
        {"rho -0.05 to 0.05: exactly 0.02, and 0 without a sign", -0.05, 0.05, 5, {-0.04, -0.02, 0.0, 0.02, 0.04}},
        // Summing the step five times would overshoot 1 and lose the last tick.
        {"0 to 1 in steps of 0.2, both ends", 0.0, 1.0, 5, {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}},
        {"a range of 7 in at most 5: 1.4 up to 2", -3.5, 3.5, 5, {-2, 0, 2}},
        {"reversed", 1.0, 0.0, 5, {}},
        {"not a number", nan, 1.0, 5, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<double> got = pictures::roundTicks(r.lo, r.hi, r.intervals);
        ASSERT_EQ(got.size(), r.ticks.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], r.ticks[i], 1e-12 * std::max(1.0, std::fabs(r.ticks[i]))) << i;
            // -0.0 compares equal to 0.0, so EXPECT_NEAR would let it pass; only the sign bit
            // tells them apart.
            EXPECT_FALSE(std::signbit(got[i]) && got[i] == 0.0) << "a tick at -0";
        }
    }
}

// An exact fit keeps its step and the least excess takes the next one up: 1000 / 5 = 200 stays
// 200, while 1001 / 5 = 200.2 goes to 500. A range of zero or less gets step 1.
TEST(AxisTicks, StepIsTheLeastRoundOneWithinTheIntervals)
{
    const struct {
        double range;
        int intervals;
        double step;
    } rows[] = {
        {2999, 8, 500}, {1000, 5, 200}, {1001, 5, 500}, {0.1, 5, 0.02}, {0.0999, 5, 0.02}, {0.1001, 5, 0.05},
        {7, 5, 2}, {12, 5, 5}, {26, 5, 10}, {0, 5, 1}, {-1, 5, 1},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(pictures::roundStep(r.range, r.intervals), r.step, 1e-15 * r.step)
            << r.range << " in " << r.intervals;
}

}  // namespace
