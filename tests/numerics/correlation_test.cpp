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

TEST(CalcCor, DegenerateInputGivesNaN)
{
    const std::vector<std::int32_t> constant = {2, 2, 2, 2};
    const std::vector<std::int32_t> varied = {1, 2, 3, 4};
    EXPECT_TRUE(std::isnan(cmmn::CalcCor(constant.data(), varied.data(), 4)));
    EXPECT_TRUE(std::isnan(cmmn::CalcCor(varied.data(), constant.data(), 4)));
    EXPECT_TRUE(std::isnan(cmmn::CalcCor(varied.data(), varied.data(), 0)));
}

}  // namespace
