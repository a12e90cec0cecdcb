/*
 * Checks the gamma, beta and normal-pair draws built on the uniform generator. Exact tests run two
 * generators from equal states and rebuild one's result from simpler draws of the other, which
 * also shows how many uniforms a call consumes and in what order. Statistical tests compare large
 * samples with theoretical moments or distribution functions. Their tolerances are mostly five
 * standard errors, and the fixed seed makes each run draw the same sample.
 */
#include "random/rnp2to191.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

using rnp2to191::RNP2to191;

// The parameters the failure carries, or nothing when gamma(a, b) returned.
std::optional<std::pair<double, double>> failureOfGamma(double a, double b)
{
    RNP2to191 g;
    try {
        g.gamma(a, b);
    } catch (const rnp2to191::InvalidParameterError& e) {
        return std::pair{e.a, e.b};
    }
    return std::nullopt;
}

// Same value, NaN included.
bool same(double x, double y) { return (std::isnan(x) && std::isnan(y)) || x == y; }

// The sentences made of these failures are checked in
// tests/texts/numerics_text_test.cpp.
TEST(Gamma, InvalidParametersFailWithTheirValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double a, b;
    } cases[] = {
        {-1.0, 2.0}, {0.0, 1.0}, {0.5, 0.0}, {2.5, -0.125}, {1e-5, -3e20},
        // The rejection loops would never accept with these.
        {nan, 1.0}, {inf, 1.0},
    };
    for (const auto& c : cases) {
        const auto failure = failureOfGamma(c.a, c.b);
        // Stops the test before the empty optional would be dereferenced below.
        ASSERT_TRUE(failure.has_value()) << "gamma(" << c.a << ", " << c.b << ") returned";
        EXPECT_TRUE(same(failure->first, c.a)) << failure->first << " for a = " << c.a;
        EXPECT_TRUE(same(failure->second, c.b)) << failure->second << " for b = " << c.b;
    }
    // A valid pair must return, so the helper does not simply report failure for everything.
    EXPECT_FALSE(failureOfGamma(0.5, 1.0).has_value());
}

TEST(Gamma, FailsBeforeDrawing)
{
    RNP2to191 g;
    const RNP2to191 before = g;
    EXPECT_THROW(g.gamma(-1.0, 2.0), rnp2to191::InvalidParameterError);
    // uni() changes the state, so it runs on a temporary copy of the const snapshot. Equal results
    // mean the failed call consumed no uniform.
    EXPECT_EQ(g.uni(), RNP2to191(before).uni());
}

TEST(Beta, InvalidParametersFailThroughGamma)
{
    const struct {
        double a, b;      // asked of beta
        double ga, gb;    // the gamma call that fails
    } cases[] = {{0.0, 2.0, 0.0, 1.0}, {2.0, -1.0, -1.0, 1.0}};
    // The exception carries the arguments of the inner gamma call, which has scale 1, not those of
    // beta. With (2, -1) the first gamma draw succeeds and the second one fails with (-1, 1).
    for (const auto& c : cases) {
        RNP2to191 g;
        try {
            g.beta(c.a, c.b);
            ADD_FAILURE() << "beta(" << c.a << ", " << c.b << ") returned";
        } catch (const rnp2to191::InvalidParameterError& e) {
            EXPECT_EQ(e.a, c.ga);
            EXPECT_EQ(e.b, c.gb);
        }
    }
}

TEST(Gamma, ShapeOneIsOneExponentialDraw)
{
    RNP2to191 g;
    RNP2to191 h;
    for (double b : {1.0, 0.5, 3.0, 1e-3}) {
        const double u = h.uni();
        // Inversion of one uniform. The comparison is exact, so the product must be rounded the
        // same way on both sides.
        EXPECT_EQ(g.gamma(1.0, b), -std::log(u) * b);
        // Equal newest slots after every draw show that shape 1 takes exactly one uniform.
        EXPECT_EQ(g.x1[0], h.x1[0]);
        EXPECT_EQ(g.x2[0], h.x2[0]);
    }
}

// Sample mean and variance against a b and a b^2, within five standard
// errors (the variance's from the gamma's excess kurtosis 6 / a).
TEST(Gamma, SampleMomentsMatchShapeAndScale)
{
    const int n = 200000;
    for (double a : {0.5, 1.0, 3.7}) {
        for (double b : {1.0, 2.5}) {
            RNP2to191 g;
            double sum = 0;
            double sumSq = 0;
            for (int i = 0; i < n; ++i) {
                const double x = g.gamma(a, b);
                ASSERT_GT(x, 0.0);
                sum += x;
                sumSq += x * x;
            }
            const double mean = sum / n;
            const double var = (sumSq - n * mean * mean) / (n - 1);
            const double sigma2 = a * b * b;
            EXPECT_NEAR(mean, a * b, 5 * std::sqrt(sigma2 / n)) << "a = " << a << " b = " << b;
            // For a = 0.5 the factor is sqrt(14 / 200000), so five standard errors allow about
            // 4.2% of the variance.
            EXPECT_NEAR(var, sigma2, 5 * sigma2 * std::sqrt((2 + 6 / a) / n)) << "a = " << a << " b = " << b;
        }
    }
}

// Empirical distribution against closed forms: a = 1/2 is half a chi-square
// with one degree of freedom, a = 1 exponential, a = 3 Erlang. Each branch of
// the generator (a < 1, a = 1, a > 1) is covered.
TEST(Gamma, DistributionFunctionAtSeveralPoints)
{
    const struct {
        double a;
        double (*cdf)(double);
    } shapes[] = {
        {0.5, [](double x) { return std::erf(std::sqrt(x)); }},
        {1.0, [](double x) { return 1 - std::exp(-x); }},
        {3.0, [](double x) { return 1 - std::exp(-x) * (1 + x + x * x / 2); }},
    };
    const double points[] = {0.01, 0.1, 0.5, 1.0, 2.0, 4.0};
    const int n = 200000;
    for (const auto& s : shapes) {
        RNP2to191 g;
        int below[6] = {};
        for (int i = 0; i < n; ++i) {
            const double x = g.gamma(s.a, 1.0);
            // One sample counts at every point not below it, so below[k] / n estimates the
            // distribution function at points[k].
            for (int k = 0; k < 6; ++k)
                below[k] += x <= points[k];
        }
        for (int k = 0; k < 6; ++k) {
            const double p = s.cdf(points[k]);
            // The spread is that of a binomial proportion. The extra 1e-6 matters for tiny p: with
            // a = 3 and x = 0.01, p is about 1.65e-7, and a single hit deviates by 4.8e-6 while
            // five standard errors are only 4.5e-6.
            EXPECT_NEAR(static_cast<double>(below[k]) / n, p, 5 * std::sqrt(p * (1 - p) / n) + 1e-6)
                << "a = " << s.a << " x = " << points[k];
        }
    }
}

TEST(Beta, IsTheRatioOfTwoGammaDraws)
{
    RNP2to191 g;
    RNP2to191 h;
    for (int i = 0; i < 100; ++i) {
        // The draw with the first shape must come first; swapping the two calls would feed them
        // different uniforms.
        const double g1 = h.gamma(2.0, 1.0);
        const double g2 = h.gamma(0.5, 1.0);
        EXPECT_EQ(g.beta(2.0, 0.5), g1 / (g2 + g1));
    }
}

TEST(Beta, SampleMeanAndVariance)
{
    const int n = 200000;
    const double a = 2.0;
    const double b = 0.5;
    RNP2to191 g;
    double sum = 0;
    double sumSq = 0;
    for (int i = 0; i < n; ++i) {
        const double x = g.beta(a, b);
        ASSERT_GT(x, 0.0);
        // The upper bound is inclusive because a tiny second gamma draw can vanish in the sum and
        // round the ratio to exactly 1.
        ASSERT_LE(x, 1.0);
        sum += x;
        sumSq += x * x;
    }
    const double mean = sum / n;
    const double var = (sumSq - n * mean * mean) / (n - 1);
    // For these shapes the mean is 0.8 and the variance 1 / 21.875, about 0.0457.
    const double mu = a / (a + b);
    const double sigma2 = a * b / ((a + b) * (a + b) * (a + b + 1));
    EXPECT_NEAR(mean, mu, 5 * std::sqrt(sigma2 / n));
    EXPECT_NEAR(var, sigma2, 0.02 * sigma2);
}

TEST(NormalPair, FirstValueIsTheNormalFromTheSameState)
{
    RNP2to191 pairs;
    RNP2to191 singles;
    // The generators stay in step only if both calls reject the same pairs and consume the same
    // number of uniforms.
    for (int i = 0; i < 1000; ++i) {
        double n1 = 0;
        double n2 = 0;
        pairs.normalPair(n1, n2);
        EXPECT_EQ(n1, singles.normal());
        EXPECT_EQ(pairs.x1[0], singles.x1[0]);
        EXPECT_EQ(pairs.x2[0], singles.x2[0]);
    }
}

TEST(NormalPair, SecondValueIsTheSecondPolarCoordinate)
{
    // The first accepted pair from the seed uses uniforms 3 and 4.
    RNP2to191 g;
    RNP2to191 h;
    for (int i = 0; i < 2; ++i)
        h.uni();
    const double q1 = 2.0 * h.uni() - 1.0;
    const double q2 = 2.0 * h.uni() - 1.0;
    // Here w is about 0.389, inside the unit circle, which gives a factor f of about 2.20.
    const double w = q2 * q2 + q1 * q1;
    ASSERT_LT(w, 1.0);
    const double f = std::sqrt(-2.0 * std::log(w) / w);
    double n1 = 0;
    double n2 = 0;
    g.normalPair(n1, n2);
    EXPECT_EQ(n1, f * q1);
    EXPECT_EQ(n2, f * q2);
}

TEST(NormalPair, CorrelatedPairAtTheEnds)
{
    for (int i = 0; i < 100; ++i) {
        // Skipping i uniforms gives a hundred different starting states, some of which begin with
        // a rejected pair.
        RNP2to191 g;
        for (int k = 0; k < i; ++k)
            g.uni();
        double z1 = 0;
        double z2 = 0;
        // Each call works on a temporary copy, so g never moves and all four calls see the same
        // uniforms.
        RNP2to191(g).normalPair(z1, z2);
        double n1 = 0;
        double n2 = 0;
        RNP2to191(g).normalPair_r(n1, n2, 0.0);
        EXPECT_EQ(n1, z1);
        EXPECT_EQ(n2, z2);
        // At r = 1 and r = -1 the second coordinate must drop out completely; any remainder would
        // break the exact equality with z1 or -z1.
        RNP2to191(g).normalPair_r(n1, n2, 1.0);
        EXPECT_EQ(n1, z1);
        EXPECT_EQ(n2, z1);
        RNP2to191(g).normalPair_r(n1, n2, -1.0);
        EXPECT_EQ(n2, -z1);
    }
}

TEST(NormalPair, SampleCorrelation)
{
    const int n = 200000;
    for (double r : {-0.6, 0.3, 0.9}) {
        RNP2to191 g;
        double s1 = 0, s2 = 0, s11 = 0, s22 = 0, s12 = 0;
        for (int i = 0; i < n; ++i) {
            double a = 0;
            double b = 0;
            g.normalPair_r(a, b, r);
            s1 += a;
            s2 += b;
            s11 += a * a;
            s22 += b * b;
            s12 += a * b;
        }
        const double v1 = s11 / n - (s1 / n) * (s1 / n);
        const double v2 = s22 / n - (s2 / n) * (s2 / n);
        // The Pearson correlation from running sums. The tolerance below shrinks with |r|: about
        // 0.0102 at r = 0.3 and 0.0021 at r = 0.9.
        const double c = (s12 / n - (s1 / n) * (s2 / n)) / std::sqrt(v1 * v2);
        EXPECT_NEAR(v1, 1.0, 5 * std::sqrt(2.0 / n));
        EXPECT_NEAR(v2, 1.0, 5 * std::sqrt(2.0 / n));
        // Standard error of a sample correlation: (1 - r^2) / sqrt(n).
        EXPECT_NEAR(c, r, 5 * (1 - r * r) / std::sqrt(n)) << "r = " << r;
    }
}

TEST(Sqr, Squares)
{
    EXPECT_EQ(rnp2to191::sqr(-3.0), 9.0);
    EXPECT_EQ(rnp2to191::sqr(0.1), 0.1 * 0.1);
}

}  // namespace
