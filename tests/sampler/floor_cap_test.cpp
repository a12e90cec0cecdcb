/*
 * Checks a logarithm with a lower bound and an exponential with an upper bound, which return
 * finite limits where the plain functions would give infinity or NaN. Tables cover both sides of
 * each limit, and a separate check next to each limit shows that the bound does not start too
 * early.
 */
#include "sampler/floor_cap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// ln(1e-308) and exp(709), as the floor and the cap are documented.
constexpr double kLogFloor = -709.1962086421661;
constexpr double kExpCap = 8.218407461554972e307;

struct Case {
    double x;
    double expected;
    const char* why;
};

TEST(FloorCap, MyLogFloorsAtAndBelowTheLimitAndForNaN)
{
    const Case cases[] = {
        {1e-308, kLogFloor, "the floor includes equality"},
        {5e-309, kLogFloor, "below the floor"},
        {0.0, kLogFloor, "zero probability"},
        {-1.0, kLogFloor, "negative"},
        {-kInf, kLogFloor, "minus infinity"},
        {kNaN, kLogFloor, "not a number"},
        {2e-308, std::log(2e-308), "just above the floor"},
        {1.0, 0.0, "certain cell"},
        {0.25, -2 * 0.6931471805599453, "quarter"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MyMCMC::MyLog(c.x), c.expected) << c.why;
    // Doubling the argument adds ln 2, about 0.693, so a gap above 0.5 shows that 2e-308 is not
    // floored.
    EXPECT_GT(MyMCMC::MyLog(2e-308), MyMCMC::MyLog(1e-308) + 0.5);
}

TEST(FloorCap, MyExpCapsAtAndAboveTheLimitAndForNaN)
{
    const Case cases[] = {
        {709.0, kExpCap, "the cap includes equality"},
        {709.5, kExpCap, "above the cap"},
        {1e300, kExpCap, "far above"},
        {kInf, kExpCap, "infinity"},
        {kNaN, kExpCap, "not a number"},
        {0.0, 1.0, "equal log-likelihoods"},
        {-kInf, 0.0, "minus infinity"},
        {-1.0, 0.36787944117144233, "exp(-1)"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MyMCMC::MyExp(c.x), c.expected) << c.why;
    const double below = MyMCMC::MyExp(708.0);
    EXPECT_TRUE(std::isfinite(below));
    // exp(708) * e equals exp(709), so the uncapped value must join up with the cap.
    EXPECT_NEAR(below * std::exp(1.0) / kExpCap, 1.0, 1e-13);
}

}  // namespace
