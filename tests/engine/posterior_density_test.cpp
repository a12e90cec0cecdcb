#include "engine/posterior_density.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::GridEvaluation;

// Decimal literals are the correctly rounded tenths, and so is k / 10.0 for a
// whole k: the grid ends can be compared exactly.
TEST(PosteriorDensityGrid, EndsRoundDownToTenthsWithinMinusOneToOne)
{
    struct Case {
        double smallest, largest, lower, upper;
    };
    const Case cases[] = {
        {0.234, 0.567, 0.2, 0.6},
        {0.1, 0.5, 0.1, 0.6},     // a largest draw on a tenth still gets a whole tenth above it
        {-0.234, 0.05, -0.3, 0.1}, // rounded down, away from zero
        {-0.2, -0.05, -0.2, 0.0},   // -0.2 * 10 is exactly -2
        {-0.999, 0.95, -1.0, 1.0},
        {-1.5, 0.999, -1.0, 1.0},   // limited to [-1, 1]
        {0.0, 1.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smallest " << c.smallest << ", largest " << c.largest);
        const double lower = engine::gridLower(c.smallest);
        const double upper = engine::gridUpper(c.largest);
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(upper, c.upper);
        const double range = upper - lower;
        EXPECT_EQ(engine::gridPoint(0, lower, range), lower);
        EXPECT_NEAR(engine::gridPoint(2000, lower, range), upper, 1e-15);
        EXPECT_NEAR(engine::gridPoint(1, lower, range) - lower, range / 2000, 1e-15);
    }
    const double range = 0.6 - 0.2;
    EXPECT_NEAR(engine::gridPoint(1, 0.2, range) - engine::gridPoint(0, 0.2, range), 0.0002, 1e-15);
    EXPECT_NEAR(engine::gridPoint(1000, 0.2, range), 0.4, 1e-15);
}

TEST(PosteriorDensityGrid, CutIsTheFloorOnBothSidesOfZero)
{
    for (double v : {0.0, 0.3, 2.0, 2.34, 9.99, 10.0, -0.5, -1.0, -2.0, -2.34, -9.99, -10.0, -1e9 - 0.5}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(engine::cut_f(v), std::floor(v));
    }
}

TEST(PosteriorDensityMap, FirstStrictMaximumWinsAndNaNNeverReplaces)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> d;
        std::int32_t m;
    };
    const Case cases[] = {
        {{1, 3, 3, 2}, 1},
        {{2, 2, 2}, 0},
        {{1, 2, 3}, 2},
        {{1, nan, 2}, 2},
        {{nan, 5, 6}, 0},
        {{4, nan, 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::mapIndex(c.d.data(), static_cast<std::int32_t>(c.d.size())), c.m);
}

// Draws placed exactly on grid points with a bandwidth so small that only the
// draw's own grid point has a non-zero density: two equal peaks, or a peak
// made higher by a repeated draw.
TEST(PosteriorDensityMap, TiedPeaksGiveTheLowerGridPoint)
{
    const double a = engine::gridPoint(500, 0.0, 0.1);
    const double b = engine::gridPoint(1500, 0.0, 0.1);
    struct Case {
        std::vector<double> draws;
        std::int32_t m;
    };
    const Case cases[] = {{{a, b}, 500}, {{a, b, b}, 1500}, {{a, a, b}, 500}};
    for (const Case& c : cases) {
        const auto p = engine::computeDensityPass(c.draws.data(), static_cast<std::int32_t>(c.draws.size()), 1e-9);
        ASSERT_EQ(p.lower, 0.0);
        ASSERT_EQ(p.upper, 0.1);
        EXPECT_EQ(p.m, c.m);
        EXPECT_EQ(p.rho_MAP, engine::gridPoint(c.m, 0.0, 0.1));
        EXPECT_GT(p.d[c.m], 0.0);
        EXPECT_DOUBLE_EQ(p.height(c.m), 0.9);
    }
}

// 0.975 * 12000 is 11699.99999999999973 in exact arithmetic, which rounds to
// 11700 in double precision before the cut.
TEST(PosteriorDensitySummary, QuantileIndicesFollowTheRoundedProduct)
{
    struct Case {
        std::int32_t n;
        double q;
        std::int32_t index;
    };
    const Case cases[] = {
        {12000, 0.25, 3000}, {12000, 0.5, 6000}, {12000, 0.75, 9000}, {12000, 0.025, 300},
        {12000, 0.975, 11700}, {40, 0.025, 1}, {40, 0.975, 39}, {1, 0.975, 0}, {3, 0.5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::drawIndex(c.n, c.q), c.index) << "n " << c.n << ", q " << c.q;

    std::vector<double> s(12000);
    for (int k = 0; k < 12000; ++k)
        s[k] = (k - 6000) / 20000.0;  // distinct: each value names its index
    const auto p = engine::computeDensityPass(s.data(), 12000, 0.05);
    EXPECT_EQ(p.Q1, s[3000]);
    EXPECT_EQ(p.Med, s[6000]);
    EXPECT_EQ(p.Q3, s[9000]);
    EXPECT_EQ(p.L95, s[300]);
    EXPECT_EQ(p.U95, s[11700]);
}

// Summed from the smallest, 1 + 1 + 1e16 keeps the two ones (1e16 + 2 is a
// double); summed from the largest, each 1 is lost to rounding.
TEST(PosteriorDensitySummary, MeanSumsInAscendingOrder)
{
    const double s[] = {1.0, 1.0, 1e16};
    EXPECT_EQ(engine::drawMean(s, 3), (1e16 + 2.0) / 3.0);
    EXPECT_NE(engine::drawMean(s, 3), 1e16 / 3.0);
    const auto p = engine::computeDensityPass(s, 3, 0.01);
    EXPECT_EQ(p.mean, (1e16 + 2.0) / 3.0);
}

TEST(PosteriorDensityKernel, DensityOfOneDrawAtItsCentreIsTheNormalPeak)
{
    const double c = 0.3;
    for (double w : {0.005, 0.1, 2.0}) {
        const double expected = 1.0 / (std::sqrt(2 * 3.141592653589793) * w);
        EXPECT_NEAR(engine::k_ave(c, &c, w, 1), expected, expected * 1e-15);
        EXPECT_NEAR(engine::k_ave(c + w, &c, w, 1), expected * std::exp(-0.5), expected * 1e-15);
    }
}

// Sorted draw sets of the kinds a run produces: a smooth posterior, one with
// many repeated states (rejected proposals), a wide one near the ends of
// (-1, 1), a tiny one, and draws exactly 40 bandwidths from grid points.
std::vector<std::vector<double>> drawSets()
{
    std::mt19937_64 gen(20240601);
    std::vector<std::vector<double>> sets;
    std::normal_distribution<double> posterior(0.5, 0.03);
    std::vector<double> smooth(12000);
    for (double& v : smooth)
        v = posterior(gen);
    sets.push_back(smooth);

    std::vector<double> repeated;
    double state = -0.2;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    while (repeated.size() < 3000) {
        if (u(gen) < 0.35)
            state += 0.02 * (u(gen) - 0.5);
        repeated.push_back(state);
    }
    sets.push_back(repeated);

    std::vector<double> wide(2000);
    for (double& v : wide)
        v = std::clamp(std::tanh(2.5 * (u(gen) - 0.5) * 2), -0.9999, 0.9999);
    sets.push_back(wide);

    sets.push_back({0.123});
    sets.push_back({-0.41, 0.02, 0.02, 0.37});

    std::vector<double> edges;
    const double kw = 1e-4;
    for (int i : {3, 700, 1000, 1999}) {
        const double x = engine::gridPoint(i, 0.2, 0.6 - 0.2);
        for (double c : {x - 40 * kw, x + 40 * kw, x - 38 * kw, x + 38.5 * kw}) {
            edges.push_back(c);
            edges.push_back(std::nextafter(c, 0.0));
            edges.push_back(std::nextafter(c, 1.0));
        }
    }
    sets.push_back(edges);
    for (auto& s : sets)
        std::sort(s.begin(), s.end());
    return sets;
}

TEST(PosteriorDensityGrid, FastEvaluationIsBitIdenticalToTheWrittenSum)
{
    const auto sets = drawSets();
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const auto& s = sets[k];
        const auto n = static_cast<std::int32_t>(s.size());
        for (double kw : {0.005, 1e-4, 1e-7, 1e-12, 0.5, 3.0}) {
            SCOPED_TRACE(testing::Message() << "set " << k << ", kw " << kw);
            const auto slow = engine::computeDensityPass(s.data(), n, kw, GridEvaluation::AsWritten);
            const auto fast = engine::computeDensityPass(s.data(), n, kw, GridEvaluation::Fast);
            ASSERT_EQ(slow.d.size(), 2001u);
            int differing = 0;
            for (std::size_t i = 0; i < slow.d.size(); ++i)
                differing += std::bit_cast<std::uint64_t>(slow.d[i]) != std::bit_cast<std::uint64_t>(fast.d[i]);
            EXPECT_EQ(differing, 0);
            EXPECT_EQ(fast.m, slow.m);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(fast.rho_MAP), std::bit_cast<std::uint64_t>(slow.rho_MAP));
        }
    }
}

}  // namespace

namespace {

// A pass has a curve when its grid holds a positive density and nothing that
// is not finite; the real passes show where each case comes from.
TEST(PosteriorDensityFault, CurveNeedsAPositiveDensityAndOnlyFiniteOnes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        std::vector<double> d;
        engine::DensityFault expected;
    };
    const Row rows[] = {
        {"all zero", {0.0, 0.0, 0.0}, engine::DensityFault::allZero},
        {"negative zeros", {-0.0, 0.0, -0.0}, engine::DensityFault::allZero},
        {"one positive", {0.0, 1e-300, 0.0}, engine::DensityFault::none},
        {"an infinity", {0.0, inf, 1.0}, engine::DensityFault::notFinite},
        {"a NaN among positives", {1.0, nan, 1.0}, engine::DensityFault::notFinite},
    };
    for (const Row& row : rows) {
        engine::DensityPass p;
        p.d = row.d;
        EXPECT_EQ(engine::densityFault(p), row.expected) << row.name;
    }
    // Real passes over draws in [0.3, 0.5): far too narrow, far too wide, and
    // the range from the grid's spacing to its width.
    std::vector<double> s(1000);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.3 + 0.2 * (static_cast<double>(i) + 0.37) / 1000.0;
    const auto fault = [&](double kw) {
        return engine::densityFault(engine::computeDensityPass(s.data(), 1000, kw));
    };
    EXPECT_EQ(fault(1e-300), engine::DensityFault::allZero);
    EXPECT_EQ(fault(1e308), engine::DensityFault::allZero);  // the normalisation overflows
    const double range = engine::computeDensityPass(s.data(), 1000, 0.005).range;
    for (double kw : {range / 2000, 0.005, range})
        EXPECT_EQ(fault(kw), engine::DensityFault::none) << kw;
}

}  // namespace
