#include "numerics/root_finders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bivariate_reference.h"
#include "numerics/normal.h"

namespace {

namespace ref = numerics_reference;

int evaluations = 0;

double counted_p_normal(double z)
{
    ++evaluations;
    return calcC::calc_p_normal(z);
}

// The quantile of the exact distribution function, by bisection in long double.
long double reference_quantile(long double p)
{
    long double lo = -40.0L;
    long double hi = 40.0L;
    for (int i = 0; i < 200; ++i) {
        const long double mid = (lo + hi) * 0.5L;
        (ref::Phi(mid) < p ? lo : hi) = mid;
    }
    return (lo + hi) * 0.5L;
}

// Beyond about |z| = 4.5 the rounding of the distribution function keeps the
// Newton iterates apart, so the root comes from the bisection fallback, which
// costs well over the 20 evaluations of the Newton steps.
TEST(CalcZNormal, RoundTripsWithBisectionFallbackForFarRoots)
{
    struct Row {
        double p;
        bool fallback;
    };
    const Row rows[] = {
        {1e-15, true},      {1e-12, true},    {1e-9, true},      {1e-7, true},
        {1e-6, true},       {1e-5, false},    {0.001, false},    {0.1, false},
        {0.3, false},       {0.6, false},     {0.85, false},     {0.975, false},
        {0.9999, false},    {1 - 1e-6, true}, {1 - 1e-9, true},  {1 - 1e-12, true},
    };
    for (const Row& row : rows) {
        const double z = calcC::calc_z_normal(row.p);
        const long double expected = reference_quantile(row.p);
        // The root of the computed distribution function: its rounding
        // (steps of 2^-54 below the median, 2^-53 above) and its error move
        // the root by that much over the density.
        const double tolerance = 1e-12 * std::fabs(z) + 1e-15 / static_cast<double>(ref::density(expected));
        EXPECT_NEAR(z, static_cast<double>(expected), tolerance) << "p = " << row.p;
        EXPECT_NEAR(cmmn::Cum_NormalKC(z), row.p, 1e-15) << "p = " << row.p;

        evaluations = 0;
        double x = 0.0;
        calcC::Newton(x, row.p, counted_p_normal, calcC::dcalc_p_normal, 1e-12);
        EXPECT_EQ(x, z) << "p = " << row.p;
        EXPECT_EQ(evaluations > 20, row.fallback) << "p = " << row.p << ", " << evaluations << " evaluations";
    }
}

TEST(CalcZNormal, MedianIsExactlyZeroAfterOneStep)
{
    EXPECT_EQ(calcC::calc_z_normal(0.5), 0.0);
    evaluations = 0;
    double x = 0.0;
    calcC::Newton(x, 0.5, counted_p_normal, calcC::dcalc_p_normal, 1e-12);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(evaluations, 1);
}

TEST(CalcZNormal, NoRootOutsideTheOpenUnitInterval)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(calcC::calc_z_normal(0.0), -inf);
    EXPECT_EQ(calcC::calc_z_normal(-0.25), -inf);
    EXPECT_EQ(calcC::calc_z_normal(1.0), inf);
    EXPECT_EQ(calcC::calc_z_normal(1.5), inf);
    EXPECT_TRUE(std::isnan(calcC::calc_z_normal(std::numeric_limits<double>::quiet_NaN())));
}

double always_nan(double)
{
    ++evaluations;
    return std::numeric_limits<double>::quiet_NaN();
}

double one(double)
{
    return 1.0;
}

TEST(Newton, NaNIterateStopsAtOnce)
{
    evaluations = 0;
    double x = 0.7;
    calcC::Newton(x, 0.2, always_nan, one, 1e-12);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_EQ(evaluations, 1);
}

double cube(double x)
{
    ++evaluations;
    return x * x * x;
}

double minus_cube(double x)
{
    ++evaluations;
    return -(x * x * x);
}

double falling_exp(double x)
{
    ++evaluations;
    return std::exp(-x);
}

TEST(Bisection, FindsRisingAndFallingCrossings)
{
    struct Row {
        const char* name;
        double (*f)(double);
        double s;
        double c;
        double lower;
        double upper;
        double root;
        double tolerance;
    };
    const Row rows[] = {
        {"rising cube", cube, 1.0, 8.0, 0.0, 5.0, 2.0, 1e-11},
        {"falling cube", minus_cube, -1.0, -8.0, 0.0, 5.0, 2.0, 1e-11},
        {"falling exp", falling_exp, -1.0, 0.25, -3.0, 7.0, std::log(4.0), 1e-11},
        // f(L_b) = c: a zero product passes; the absolute test ends it near 0.
        {"root at the lower end", cube, 1.0, 0.0, 0.0, 1.0, 0.0, 1e-14},
    };
    for (const Row& row : rows) {
        double root = -99.0;
        calcC::Bisection(row.f, row.s, row.c, row.lower, row.upper, root, 1e-12);
        EXPECT_NEAR(root, row.root, row.tolerance) << row.name;
    }
}

TEST(Bisection, BracketOnOneSideThrowsBeforeAnyMidpoint)
{
    struct Row {
        double (*f)(double);
        double s;
        double c;
        double lower;
        double upper;
    };
    const Row rows[] = {
        {cube, 1.0, 8.0, 3.0, 5.0},          // both above
        {cube, 1.0, 8.0, -1.0, 1.5},         // both below
        {minus_cube, -1.0, -8.0, 2.5, 4.0},  // falling, both below
    };
    for (const Row& row : rows) {
        evaluations = 0;
        double root = 42.0;
        try {
            calcC::Bisection(row.f, row.s, row.c, row.lower, row.upper, root, 1e-12);
            ADD_FAILURE() << "no exception for [" << row.lower << ", " << row.upper << "]";
        } catch (const calcC::BracketError&) {
            // its sentence: tests/texts/numerics_text_test.cpp
        }
        EXPECT_EQ(evaluations, 2);
        EXPECT_EQ(root, 42.0);
    }
}

}  // namespace
