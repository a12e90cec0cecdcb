#include "numerics/normal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "bivariate_reference.h"

namespace {

namespace ref = numerics_reference;

double absolute_error(double z)
{
    return static_cast<double>(std::fabs(static_cast<long double>(cmmn::Cum_NormalKC(z)) - ref::Phi(z)));
}

// The series stops at the first pass whose term leaves the sum unchanged. Near
// a zero of the Hermite polynomial that term is momentarily negligible while
// later ones are not, so at isolated narrow spots the error rises well above
// the rounding level (up to a few 1e-12 at z near 5.34). Everywhere else it
// stays at the rounding level of a value in [0, 1].
TEST(CumNormalKC, AbsoluteErrorStaysAtRoundingLevelAlmostEverywhere)
{
    std::uint64_t state = 20240601;
    int above_rounding = 0;
    const int samples = 200000;
    for (int i = 0; i < samples; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double z = static_cast<double>(state >> 11) * 0x1.0p-53 * 20.0 - 10.0;
        const double error = absolute_error(z);
        ASSERT_LT(error, 1e-11) << "z = " << z;
        if (error > 1e-15) {
            ++above_rounding;
        }
    }
    EXPECT_LT(above_rounding, samples / 1000);
}

TEST(CumNormalKC, AccurateAtBranchPointsAndCommonQuantiles)
{
    const double points[] = {0.1, 0.5, 1.0, 1.6448536269514722, 1.959963984540054, 2.5, 3.0,
                             4.0, 5.0, 6.0, 6.8, std::nextafter(6.8, 7.0), 7.5, 8.0};
    for (double z : points) {
        EXPECT_LT(absolute_error(z), 1e-15) << "z = " << z;
        EXPECT_LT(absolute_error(-z), 1e-15) << "z = " << -z;
    }
}

// Below the median the result is 0.5 minus a value near 0.5, so it moves in
// steps of 2^-54: it rounds to 0 once Phi(z) < 2^-55 (z below about -8.37)
// and to 1 once 1 - Phi(z) < 2^-54 (z above about 8.24).
TEST(CumNormalKC, ExactZeroAndOneInTheFarTails)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double z : {-8.38, -8.5, -10.0, -40.0, -1e300, -inf}) {
        EXPECT_EQ(cmmn::Cum_NormalKC(z), 0.0) << "z = " << z;
    }
    for (double z : {8.25, 8.5, 10.0, 40.0, 1e300, inf}) {
        EXPECT_EQ(cmmn::Cum_NormalKC(z), 1.0) << "z = " << z;
    }
    EXPECT_GT(cmmn::Cum_NormalKC(-8.36), 0.0);
    EXPECT_LT(cmmn::Cum_NormalKC(8.23), 1.0);
}

TEST(CumNormalKC, SpecialArguments)
{
    EXPECT_EQ(cmmn::Cum_NormalKC(0.0), 0.5);
    EXPECT_EQ(cmmn::Cum_NormalKC(-0.0), 0.5);
    EXPECT_EQ(cmmn::Cum_NormalKC(std::numeric_limits<double>::quiet_NaN()), 0.5);
}

TEST(CumNormalKC, NeverDecreases)
{
    double previous = 0.0;
    for (int i = -90000; i <= 90000; ++i) {
        const double z = i * 1e-4;
        const double v = cmmn::Cum_NormalKC(z);
        ASSERT_GE(v, previous) << "z = " << z;
        previous = v;
    }
}

TEST(NormalZeroToZ, EvenZeroAtOriginAndNaN)
{
    for (double z : {1e-300, 0.3, 1.0, 2.7, 6.8, 6.800001, 9.0, 1e10}) {
        EXPECT_EQ(cmmn::normal_0_to_z(z), cmmn::normal_0_to_z(-z)) << "z = " << z;
        EXPECT_GT(cmmn::normal_0_to_z(z), 0.0) << "z = " << z;
    }
    EXPECT_EQ(cmmn::normal_0_to_z(0.0), 0.0);
    EXPECT_EQ(cmmn::normal_0_to_z(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(cmmn::normal_0_to_z(std::numeric_limits<double>::infinity()), 0.5);
}

TEST(Phi, MatchesTheDensityWithinTwoUlps)
{
    for (double x : {0.0, 0.25, -1.0, 2.5, -5.0, 10.0, 37.0}) {
        const long double expected = ref::density(x);
        const double got = cmmn::phi(x);
        EXPECT_LE(std::fabs(got - expected), 2.0L * (std::nextafter(got, 1.0) - got)) << "x = " << x;
    }
}

}  // namespace
