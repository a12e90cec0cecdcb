/*
 * Checks the nine cmmn functions for the probability that a correlated normal pair falls into a
 * rectangle. computed() selects the function from the shape of the two sides, and
 * for_each_rectangle() feeds it the cells of a three by three grid, so one lambda covers the nine
 * shapes. The results are held against a reference integration, the product of marginals, the
 * quadrant formula and the total of 1.
 */
#include "numerics/rectangle_probabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bivariate_reference.h"
#include "rectangle_accuracy.h"

namespace {

namespace ref = numerics_reference;

const double inf = std::numeric_limits<double>::infinity();

using ref::side_letter;

// The letters for X and Y name the function to call, and only finite bounds are passed on: X in
// (0.3, inf) with Y in (-inf, 1) gives "pn" and CalcPpn(rho, 0.3, 1). The last return serves "nn",
// the one pair left.
double computed(double rho, double x_lo, double x_hi, double y_lo, double y_hi)
{
    const std::string kind{side_letter(x_lo, x_hi), side_letter(y_lo, y_hi)};
    if (kind == "pp") return cmmn::CalcPpp(rho, x_lo, y_lo);
    if (kind == "pc") return cmmn::CalcPpc(rho, x_lo, y_lo, y_hi);
    if (kind == "pn") return cmmn::CalcPpn(rho, x_lo, y_hi);
    if (kind == "cp") return cmmn::CalcPcp(rho, x_lo, x_hi, y_lo);
    if (kind == "cc") return cmmn::CalcPcc(rho, x_lo, x_hi, y_lo, y_hi);
    if (kind == "cn") return cmmn::CalcPcn(rho, x_lo, x_hi, y_hi);
    if (kind == "np") return cmmn::CalcPnp(rho, x_hi, y_lo);
    if (kind == "nc") return cmmn::CalcPnc(rho, x_hi, y_lo, y_hi);
    return cmmn::CalcPnn(rho, x_hi, y_hi);
}

struct Cuts {
    double a1, a2, b1, b2;
};

// The nine rectangles that two cuts on each axis define.
template <class Visit>
void for_each_rectangle(const Cuts& c, Visit visit)
{
    // Neighbouring cells share a cut, so the nine cells cover the plane without overlap. Equal
    // cuts are allowed: with a1 = a2 = 0 the middle column becomes (0, 0), which side_letter()
    // calls an interval, here of width zero.
    const double xs[4] = {-inf, c.a1, c.a2, inf};
    const double ys[4] = {-inf, c.b1, c.b2, inf};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            visit(xs[i], xs[i + 1], ys[j], ys[j + 1]);
        }
    }
}

const Cuts cuts_table[] = {
    {-1.2, 0.4, -0.3, 1.1}, {0.3, 1.5, -2.0, -0.5}, {-2.5, -0.8, 0.6, 2.2},
    {-0.5, 0.5, -0.5, 0.5}, {0.8, 2.0, 0.8, 2.0},   {-2.0, -1.0, -2.0, -1.0},
    {0.0, 0.0, 0.0, 0.0},
};

TEST(RectangleProbabilities, AllNineKindsAgreeWithDenseQuadrature)
{
    for (double rho : {-0.99, -0.5, 0.0, 0.5, 0.99}) {
        for (const Cuts& cuts : cuts_table) {
            for_each_rectangle(cuts, [&](double x_lo, double x_hi, double y_lo, double y_hi) {
                const long double expected = ref::rectangle(rho, x_lo, x_hi, y_lo, y_hi);
                EXPECT_NEAR(computed(rho, x_lo, x_hi, y_lo, y_hi), static_cast<double>(expected),
                            ref::rectangle_tolerance(x_lo, x_hi, y_lo, y_hi))
                    << "rho " << rho << ", X in (" << x_lo << ", " << x_hi << "), Y in (" << y_lo
                    << ", " << y_hi << ")";
            });
        }
    }
}

TEST(RectangleProbabilities, IndependentCaseIsTheProductOfMarginals)
{
    for (const Cuts& cuts : cuts_table) {
        for_each_rectangle(cuts, [&](double x_lo, double x_hi, double y_lo, double y_hi) {
            // At rho = 0 the two variables are independent, so the reference needs no integration
            // in two dimensions.
            const long double expected =
                (ref::Phi(x_hi) - ref::Phi(x_lo)) * (ref::Phi(y_hi) - ref::Phi(y_lo));
            EXPECT_NEAR(computed(0.0, x_lo, x_hi, y_lo, y_hi), static_cast<double>(expected),
                        ref::rectangle_tolerance(x_lo, x_hi, y_lo, y_hi))
                << "X in (" << x_lo << ", " << x_hi << "), Y in (" << y_lo << ", " << y_hi << ")";
        });
    }
    // Far-side rays: the depth limit, not the tolerance, sets the accuracy.
    struct Row {
        double va;
        double vb;
        double tolerance;
    };
    for (const Row& row : {Row{-1.0, 0.3, 1e-10}, Row{-2.0, -1.0, 1e-8}, Row{-4.0, -4.0, 1e-6}}) {
        const long double upper = (1.0L - ref::Phi(row.va)) * (1.0L - ref::Phi(row.vb));
        EXPECT_NEAR(cmmn::CalcPpp(0.0, row.va, row.vb), static_cast<double>(upper), row.tolerance)
            << "va " << row.va;
        // Mirroring both signs turns upper rays into lower rays with the same probability, so the
        // same tolerance holds: va = -1 becomes the ray up to 1, which again reaches past 0.
        const long double lower = ref::Phi(-row.va) * ref::Phi(-row.vb);
        EXPECT_NEAR(cmmn::CalcPnn(0.0, -row.va, -row.vb), static_cast<double>(lower), row.tolerance)
            << "va " << -row.va;
    }
}

TEST(RectangleProbabilities, QuadrantProbabilityHasClosedForm)
{
    const double pi = 3.141592653589793;
    for (double rho : {-0.99, -0.7, -0.2, 0.0, 0.3, 0.8, 0.99}) {
        // For rho = 0.3 this is 0.25 + 0.0485 = 0.2985. The two quadrants with equal signs each
        // have this probability; the two mixed ones share the rest, so each has 0.5 - 0.2985 =
        // 0.2015.
        const double expected = 0.25 + std::asin(rho) / (2.0 * pi);
        EXPECT_NEAR(cmmn::CalcPnn(rho, 0.0, 0.0), expected, 2e-13) << "rho " << rho;
        EXPECT_NEAR(cmmn::CalcPpp(rho, 0.0, 0.0), expected, 2e-13) << "rho " << rho;
        EXPECT_NEAR(cmmn::CalcPnp(rho, 0.0, 0.0), 0.5 - expected, 2e-13) << "rho " << rho;
        EXPECT_NEAR(cmmn::CalcPpn(rho, 0.0, 0.0), 0.5 - expected, 2e-13) << "rho " << rho;
    }
}

// With a1 <= 0 <= a2 every ray of X is on the near side; the four corner
// cells, integrated in t, carry nearly all of the error.
TEST(RectangleProbabilities, NineRectanglesOfAGridSumToOne)
{
    const Cuts grids[] = {{-1.2, 0.4, -0.3, 1.1}, {-0.5, 0.5, -0.5, 0.5}, {0.0, 0.0, 0.0, 0.0},
                          {-2.1, 0.0, 1.5, 2.5},  {0.0, 1.7, -3.0, -2.0}, {-0.3, 2.2, -1.0, 1.0}};
    for (double rho : {-0.99, -0.4, 0.0, 0.6, 0.99}) {
        for (const Cuts& cuts : grids) {
            double sum = 0.0;
            for_each_rectangle(cuts, [&](double x_lo, double x_hi, double y_lo, double y_hi) {
                sum += computed(rho, x_lo, x_hi, y_lo, y_hi);
            });
            // Four corner cells at 2e-13 each would allow 8e-13; the bound on the sum is half of
            // that.
            EXPECT_NEAR(sum, 1.0, 4e-13) << "rho " << rho << ", cuts " << cuts.a1 << " " << cuts.a2
                                         << " " << cuts.b1 << " " << cuts.b2;
        }
    }
}

TEST(RectangleProbabilities, EqualBoundsGiveExactZero)
{
    for (double rho : {-0.9, 0.0, 0.45}) {
        // The comparison is exact, so a rounding residue would fail. The X interval is empty in
        // the first three calls, the Y interval in the last three.
        EXPECT_EQ(cmmn::CalcPcp(rho, 0.7, 0.7, -0.2), 0.0);
        EXPECT_EQ(cmmn::CalcPcn(rho, -1.3, -1.3, 0.4), 0.0);
        EXPECT_EQ(cmmn::CalcPcc(rho, 0.2, 0.2, -1.0, 1.0), 0.0);
        EXPECT_EQ(cmmn::CalcPcc(rho, -1.0, 1.0, 0.5, 0.5), 0.0);
        EXPECT_EQ(cmmn::CalcPpc(rho, 0.1, -0.6, -0.6), 0.0);
        EXPECT_EQ(cmmn::CalcPnc(rho, 0.1, 1.6, 1.6), 0.0);
    }
}

}  // namespace
