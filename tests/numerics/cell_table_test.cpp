/*
 * Checks the table of bivariate normal cell probabilities that CalcPxy builds from a correlation
 * and two threshold arrays. The bound helpers turn a 1-based category into its interval, and the
 * tests pass those intervals to the independent reference for the expected value and the tolerance
 * of a cell. Tables hold cells 0-based, so category (k, h) is read from P[k - 1][h - 1]. Other
 * tests compare with the single-corner functions bit for bit, and cover the depth-limit count,
 * repeated thresholds, ownership of the thresholds and rejected sizes.
 */
#include "numerics/cell_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "bivariate_reference.h"
#include "rectangle_accuracy.h"
#include "numerics/rectangle_probabilities.h"

namespace {

namespace ref = numerics_reference;

const double inf = std::numeric_limits<double>::infinity();

// Bounds of category k (1-based) cut by K - 1 thresholds.
double lower_bound(const std::vector<double>& c, int k)
{
    // Category 1 is open below. Category k > 1 starts at threshold k - 1, stored at k - 2: k = 3
    // reads c[1]. k must lie in 1..K, since the index is unchecked.
    return k == 1 ? -inf : c[k - 2];
}
double upper_bound(const std::vector<double>& c, int k)
{
    // The last category, K = c.size() + 1, is open above. With 4 thresholds, k = 5 gives infinity
    // and k = 4 reads c[3], the value at which category 5 begins, so neighbours share an edge.
    return k == static_cast<int>(c.size()) + 1 ? inf : c[k - 1];
}

// The allowed error depends on the cell's own rectangle, so one loose bound need not serve the
// whole table.
double cell_tolerance(const std::vector<double>& cx, const std::vector<double>& cy, int k, int h)
{
    return ref::rectangle_tolerance(lower_bound(cx, k), upper_bound(cx, k), lower_bound(cy, h),
                                    upper_bound(cy, h));
}

TEST(CalcPxy, CellsAreTheRectangleProbabilitiesOfTheirCategories)
{
    struct Row {
        const char* name;
        double rho;
        std::vector<double> cx;
        std::vector<double> cy;
    };
    const Row rows[] = {
        {"2 x 2", 0.35, {-0.2}, {0.0}},
        {"5 x 5 realistic marginals", 0.5, {-1.2815515655446004, -0.5244005127080407, 0.2533471031357997, 1.0364333894937898},
         {-0.8416212335729143, -0.2533471031357997, 0.5244005127080407, 1.6448536269514722}},
        {"4 x 3 strong negative", -0.95, {-1.0, 0.1, 0.9}, {-0.4, 0.7}},
        {"3 x 6 strong positive", 0.99, {-0.3, 0.6}, {-2.0, -1.0, -0.1, 0.5, 1.8}},
    };
    for (const Row& row : rows) {
        // K categories need K - 1 thresholds: the 5 x 5 row lists 4 on each axis.
        const auto Kx = static_cast<std::int32_t>(row.cx.size() + 1);
        const auto Ky = static_cast<std::int32_t>(row.cy.size() + 1);
        const cmmn::CalcPxy table(row.rho, Kx, Ky, row.cx.data(), row.cy.data());
        ASSERT_EQ(table.Kx, Kx);
        ASSERT_EQ(table.Ky, Ky);
        double sum = 0.0;
        for (int k = 1; k <= Kx; ++k) {
            for (int h = 1; h <= Ky; ++h) {
                const long double expected =
                    ref::rectangle(row.rho, lower_bound(row.cx, k), upper_bound(row.cx, k),
                                   lower_bound(row.cy, h), upper_bound(row.cy, h));
                EXPECT_NEAR(table.P[k - 1][h - 1], static_cast<double>(expected),
                            cell_tolerance(row.cx, row.cy, k, h))
                    << row.name << ": cell (" << k << ", " << h << ")";
                sum += table.P[k - 1][h - 1];
            }
        }
        // The cells partition the plane, so their sum must be 1 whatever rho is. This catches
        // errors that share a sign and pass cell by cell.
        EXPECT_NEAR(sum, 1.0, 1e-12) << row.name;
    }
}

TEST(CalcPxy, TwoByTwoUsesTheFourCorners)
{
    const double cx[] = {0.4};
    const double cy[] = {-0.7};
    const double rho = -0.3;
    const cmmn::CalcPxy table(rho, 2, 2, cx, cy);
    // Exact equality is intended: the literals are the same doubles as the thresholds, so each
    // cell must be the plain result of one corner function. The first index follows x, so P[1][0]
    // is x above 0.4 with y below -0.7.
    EXPECT_EQ(table.P[0][0], cmmn::CalcPnn(rho, 0.4, -0.7));
    EXPECT_EQ(table.P[0][1], cmmn::CalcPnp(rho, 0.4, -0.7));
    EXPECT_EQ(table.P[1][0], cmmn::CalcPpn(rho, 0.4, -0.7));
    EXPECT_EQ(table.P[1][1], cmmn::CalcPpp(rho, 0.4, -0.7));
}

// The table's count of subintervals taken at the integrator's depth limit is
// the sum over its cells, whichever way the cells are shared out; and the
// count is only a count: the cells keep their bits.
TEST(CalcPxy, CountsTheDepthLimitOverItsCells)
{
    const double cx[] = {0.4};
    const double cy[] = {-0.7};
    for (const double rho : {0.0, 0.9, -0.999}) {
        // The four calls share this counter and add to it, so it ends as the total expected of the
        // whole table.
        std::int32_t hits = 0;
        const double pnn = cmmn::CalcPnn(rho, 0.4, -0.7, cmmn::NodeEvaluation::Batched, &hits);
        const double pnp = cmmn::CalcPnp(rho, 0.4, -0.7, cmmn::NodeEvaluation::Batched, &hits);
        const double ppn = cmmn::CalcPpn(rho, 0.4, -0.7, cmmn::NodeEvaluation::Batched, &hits);
        const double ppp = cmmn::CalcPpp(rho, 0.4, -0.7, cmmn::NodeEvaluation::Batched, &hits);
        for (const auto how : {cmmn::CellEvaluation::AsWritten, cmmn::CellEvaluation::Batched, cmmn::CellEvaluation::Fast,
                               cmmn::CellEvaluation::Shared, cmmn::CellEvaluation::SharedParallel}) {
            const cmmn::CalcPxy table(rho, 2, 2, cx, cy, how);
            EXPECT_EQ(table.depth_limit_hits, hits) << rho;
            EXPECT_EQ(table.P[0][0], pnn);
            EXPECT_EQ(table.P[0][1], pnp);
            EXPECT_EQ(table.P[1][0], ppn);
            EXPECT_EQ(table.P[1][1], ppp);
        }
    }
    // At rho = 0.9 on a 5 x 5 table some cells do reach the limit (found by
    // trying): the count is not stuck at zero.
    const double cx5[] = {-1.05, -0.3, 0.445, 1.05};
    const double cy5[] = {-1.14, -0.45, 0.18, 0.77};
    // The as-written mode sets the reference count. It must be positive, or the equalities below
    // would hold trivially at zero.
    const std::int32_t hits5 = cmmn::CalcPxy(0.9, 5, 5, cx5, cy5, cmmn::CellEvaluation::AsWritten).depth_limit_hits;
    EXPECT_GT(hits5, 0);
    for (const auto how : {cmmn::CellEvaluation::Fast, cmmn::CellEvaluation::Shared, cmmn::CellEvaluation::SharedParallel})
        EXPECT_EQ(cmmn::CalcPxy(0.9, 5, 5, cx5, cy5, how).depth_limit_hits, hits5) << static_cast<int>(how);
}

TEST(CalcPxy, IndependentCellsAreProductsOfMarginals)
{
    const std::vector<double> cx = {-0.9, -0.1, 0.6};
    const std::vector<double> cy = {-1.5, 0.2, 0.3, 1.4};
    const cmmn::CalcPxy table(0.0, 4, 5, cx.data(), cy.data());
    for (int k = 1; k <= 4; ++k) {
        for (int h = 1; h <= 5; ++h) {
            // At rho = 0 the variables are independent, so a cell is the product of its two
            // interval probabilities, each a difference of Phi at the bounds.
            const long double expected = (ref::Phi(upper_bound(cx, k)) - ref::Phi(lower_bound(cx, k)))
                                         * (ref::Phi(upper_bound(cy, h)) - ref::Phi(lower_bound(cy, h)));
            EXPECT_NEAR(table.P[k - 1][h - 1], static_cast<double>(expected), cell_tolerance(cx, cy, k, h))
                << "cell (" << k << ", " << h << ")";
        }
    }
}

TEST(CalcPxy, EqualAdjacentThresholdsGiveAZeroRowOrColumn)
{
    // The repeated 0.3 makes category 3 of x the empty interval from 0.3 to 0.3, and the repeated
    // 0.0 does the same for category 3 of y. Their cells, at index 2, must be exactly zero, not
    // merely small.
    const double cx[] = {-0.5, 0.3, 0.3, 1.0};
    const double cy[] = {-0.8, 0.0, 0.0};
    const cmmn::CalcPxy table(0.6, 5, 4, cx, cy);
    for (int h = 1; h <= 4; ++h) {
        EXPECT_EQ(table.P[2][h - 1], 0.0) << "row 3, column " << h;
    }
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(table.P[k - 1][2], 0.0) << "row " << k << ", column 3";
    }
    // An ordinary cell must stay positive, so a table of zeros cannot pass.
    EXPECT_GT(table.P[1][1], 0.0);
}

TEST(CalcPxy, KeepsItsOwnCopyOfTheThresholds)
{
    double cx[] = {-0.5, 0.5};
    double cy[] = {0.1};
    const cmmn::CalcPxy table(0.2, 3, 2, cx, cy);
    // Overwriting the caller's arrays after construction shows whether the table still reads them.
    cx[0] = 7.0;
    cy[0] = 7.0;
    EXPECT_EQ(table.Cx[0], -0.5);
    EXPECT_EQ(table.Cy[0], 0.1);
    EXPECT_NE(table.Cx, cx);
}

TEST(CalcPxy, RejectsASingleCategory)
{
    // One threshold suffices for the axis with 2 categories, so the single-category axis is the
    // only invalid input in each call.
    const double c[] = {0.0};
    EXPECT_THROW(cmmn::CalcPxy(0.1, 1, 2, c, c), std::invalid_argument);
    EXPECT_THROW(cmmn::CalcPxy(0.1, 2, 1, c, c), std::invalid_argument);
}

}  // namespace
