#include "random/truncated_normal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using rnp2to191::RNP2to191;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The standard normal's upper tail from the C library's erfc, independent
// of the generator's and the engine's own normal functions, and accurate
// far in the tail.
long double upperTail(double x) { return 0.5L * std::erfc(static_cast<long double>(x) / std::sqrt(2.0L)); }

// The exact distribution function of the normal truncated to (lower, upper),
// in whichever tail keeps its digits.
double truncatedCdf(double x, double lower, double upper)
{
    if (lower >= 0.0)
        return static_cast<double>((upperTail(lower) - upperTail(x)) / (upperTail(lower) - upperTail(upper)));
    const long double below = upperTail(-x) - upperTail(-lower);
    return static_cast<double>(below / (upperTail(-upper) - upperTail(-lower)));
}

// The Kolmogorov-Smirnov statistic of the sorted draws against the exact CDF.
double ksStatistic(std::vector<double> draws, double lower, double upper)
{
    std::sort(draws.begin(), draws.end());
    const double n = static_cast<double>(draws.size());
    double d = 0.0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const double f = truncatedCdf(draws[i], lower, upper);
        d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    return d;
}

// Each branch of the sampler: a wide and a narrow interval around 0, narrow
// and long intervals and open tails on both sides, one 30 deviations out.
TEST(TruncatedNormal, DrawsFollowTheExactDistributionOnEveryKindOfInterval)
{
    const struct {
        double lower, upper;
    } cases[] = {
        {-kInf, kInf}, {-0.3, 0.2},  {-1.0, 2.5}, {-kInf, -0.4}, {0.5, 1.0},  {0.0, kInf},
        {3.0, kInf},   {5.0, 5.05},  {1.2, 4.0},  {-kInf, -6.0}, {30.0, kInf}, {-2.5, -2.4},
    };
    const int n = 20000;
    // A sample of 20000 from the right law exceeds 1.95 / sqrt(n) with
    // probability 0.001; the seed is fixed, so the test is repeatable.
    const double critical = 1.95 / std::sqrt(static_cast<double>(n));
    RNP2to191 rn;
    for (const auto& c : cases) {
        std::vector<double> draws(n);
        for (double& z : draws) {
            z = rnp2to191::truncatedNormal(rn, c.lower, c.upper);
            ASSERT_TRUE(c.lower < z && z < c.upper) << z << " outside (" << c.lower << ", " << c.upper << ")";
        }
        EXPECT_LT(ksStatistic(draws, c.lower, c.upper), critical) << "(" << c.lower << ", " << c.upper << ")";
    }
}

TEST(TruncatedNormal, AnEmptyIntervalIsTheCallersMistake)
{
    RNP2to191 rn;
    EXPECT_THROW(rnp2to191::truncatedNormal(rn, 1.0, 1.0), std::invalid_argument);
    EXPECT_THROW(rnp2to191::truncatedNormal(rn, 2.0, -1.0), std::invalid_argument);
    EXPECT_THROW(rnp2to191::truncatedNormal(rn, std::nan(""), 1.0), std::invalid_argument);
}

}  // namespace
