#include "numerics/correlation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Two-pass Pearson correlation in long double, as an independent reference.
long double reference_correlation(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y)
{
    long double mx = 0.0L;
    long double my = 0.0L;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= x.size();
    my /= y.size();
    long double sxx = 0.0L;
    long double syy = 0.0L;
    long double sxy = 0.0L;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

TEST(CalcCor, PearsonCorrelationOfCodes)
{
    struct Row {
        const char* name;
        std::vector<std::int32_t> x;
        std::vector<std::int32_t> y;
        double expected;  // NaN: compare with the long double reference
    };
    const double by_reference = std::nan("");
    const Row rows[] = {
        {"identical", {1, 2, 2, 3, 5, 4, 1}, {1, 2, 2, 3, 5, 4, 1}, 1.0},
        {"reversed codes", {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}, -1.0},
        // deviations (-1.5, -0.5, 0.5, 1.5) and (-1.5, 0.5, -0.5, 1.5): 4 / 5
        {"hand computed", {1, 2, 3, 4}, {1, 3, 2, 4}, 0.8},
        {"mixed table", {1, 1, 2, 2, 3, 3, 3, 4, 4, 2, 1, 3}, {2, 1, 2, 3, 3, 2, 4, 4, 3, 1, 1, 2}, by_reference},
    };
    for (const Row& row : rows) {
        const double got = cmmn::CalcCor(row.x.data(), row.y.data(), static_cast<std::int32_t>(row.x.size()));
        const double expected = std::isnan(row.expected)
                                    ? static_cast<double>(reference_correlation(row.x, row.y))
                                    : row.expected;
        EXPECT_NEAR(got, expected, 4e-16) << row.name;
    }
}

// Codes on two opposite corners of a table are exactly (anti-)correlated,
// but the rounded sums can put r one ulp beyond 1 (-1.0000000000000002 for
// two cases (1, 2) and one (12, 1)); the result stays within [-1, 1].
TEST(CalcCor, PerfectCorrelationStaysWithinPlusMinusOne)
{
    struct Row {
        std::int32_t m, k;  // m cases at (1, a), k at (K, b)
        std::int32_t K, a, b;
    };
    const Row rows[] = {
        {2, 1, 12, 2, 1}, {4, 2, 12, 2, 1}, {1, 6, 12, 2, 1}, {7, 5, 12, 2, 1},
        {1, 5, 4, 1, 2},  {4, 3, 4, 1, 2},  {4, 2, 6, 1, 2},  {3, 3, 5, 1, 2},
    };
    int beyond = 0;  // cases where the unclamped formula leaves [-1, 1]
    for (const Row& row : rows) {
        std::vector<std::int32_t> x(row.m, 1), y(row.m, row.a);
        x.insert(x.end(), row.k, row.K);
        y.insert(y.end(), row.k, row.b);
        const long double ref = reference_correlation(x, y);
        const double got = cmmn::CalcCor(x.data(), y.data(), static_cast<std::int32_t>(x.size()));
        EXPECT_GE(got, -1.0);
        EXPECT_LE(got, 1.0);
        EXPECT_EQ(got, row.a < row.b ? 1.0 : -1.0) << row.m << " x (1," << row.a << "), " << row.k
                                                    << " x (" << row.K << "," << row.b << ")";
        EXPECT_NEAR(static_cast<double>(ref), got, 4e-16);
        // The formula as written, in double: shows that the fixture reaches the fault.
        double sx = 0, sy = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            sx += x[i];
            sy += y[i];
        }
        const double mx = sx / x.size(), my = sy / y.size();
        double sxx = 0, syy = 0, sxy = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
            sxy += (y[i] - my) * (x[i] - mx);
        }
        if (std::fabs(sxy / std::sqrt(syy * sxx)) > 1.0)
            ++beyond;
    }
    EXPECT_GE(beyond, 6) << "the table must hold cases whose unclamped value leaves [-1, 1]";
}

TEST(CalcCor, DegenerateInputGivesNaN)
{
    const std::vector<std::int32_t> constant = {2, 2, 2, 2};
    const std::vector<std::int32_t> varied = {1, 2, 3, 4};
    EXPECT_TRUE(std::isnan(cmmn::CalcCor(constant.data(), varied.data(), 4)));
    EXPECT_TRUE(std::isnan(cmmn::CalcCor(varied.data(), constant.data(), 4)));
    EXPECT_TRUE(std::isnan(cmmn::CalcCor(varied.data(), varied.data(), 0)));
}

}  // namespace
