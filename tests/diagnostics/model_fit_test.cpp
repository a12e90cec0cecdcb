// The ML estimate at fixed thresholds and the G2 test against R's polycor
// (two-step polychor, fixtures/make_fixtures.R) on the example files and on
// tables at the edges: 2 x 2 (no degrees of freedom), empty cells, an
// estimate near -1 and one that lies at the limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <boost/math/distributions/chi_squared.hpp>

#include "diagnostics/model_fit.h"
#include "fixture_files.h"
#include "numerics/cell_table.h"
#include "sampler/mcmc_polychoric.h"

namespace {

diagnostics::TableData view(const fixtures::Table& t)
{
    return {t.Kx, t.Ky, t.counts, t.Cx, t.Cy};
}

TEST(ModelFit, AgreesWithPolycorTwoStep)
{
    const fixtures::Expected expected = fixtures::expected("model_expected.txt");
    for (const std::string name : {"taste", "satisfaction", "large", "two_by_two", "zero_cells", "strong_negative"}) {
        SCOPED_TRACE(name);
        const fixtures::Table t = fixtures::table(name);
        const auto fit = diagnostics::fitModel(view(t));
        const auto& want = expected.at(name);
        // polycor's optimise() stops at about 1e-4; the tight column is its
        // likelihood maximised to 1e-10.
        EXPECT_NEAR(fit.estimate, *want.at("rho_two_step"), 2e-4);
        EXPECT_NEAR(fit.estimate, *want.at("rho_tight"), 2e-4);
        EXPECT_FALSE(fit.atBoundary);
        EXPECT_EQ(fit.df, static_cast<int>(*want.at("df")));
        // G2 at the tight maximum: near rho = -1 polycor's default stopping
        // point alone moves G2 by 5e-3.
        const double g2 = *want.at("g2_tight");
        EXPECT_GE(fit.g2, 0.0);
        if (fit.df == 0) {
            // A 2 x 2 table is saturated: G2 is zero up to the search's
            // tolerance (polycor's cells add 1e-6 and its optimum is looser).
            EXPECT_NEAR(fit.g2, 0.0, 1e-4);
            EXPECT_NEAR(g2, 0.0, 1e-4);
            EXPECT_FALSE(fit.pValue) << "no test without degrees of freedom";
        } else {
            EXPECT_NEAR(fit.g2, g2, 1e-3 * g2);
            ASSERT_TRUE(fit.pValue);
            EXPECT_NEAR(*fit.pValue, *want.at("p_value"), 2e-3 * *want.at("p_value"));
        }
        // polycor's SE comes from a quasi-Newton Hessian (finite differences
        // of its own) at its own stopping point, so agreement is to about a
        // percent; within one SE of rho = -1 the curvature changes so fast
        // that the two points alone give 8%.
        ASSERT_TRUE(fit.se);
        const double tolerance = name == std::string("strong_negative") ? 0.1 : 1e-2;
        EXPECT_NEAR(*fit.se, *want.at("se"), tolerance * *want.at("se"));
    }
}

// All cases on the diagonal: the likelihood rises all the way to rho = 1,
// where polycor's search stops short (at 0.9996) and its G2 is still 3.05;
// at the end itself the table fits exactly.
TEST(ModelFit, EstimateAtTheLimitHasNoStandardError)
{
    const fixtures::Table t = fixtures::table("diagonal_only");
    const auto fit = diagnostics::fitModel(view(t));
    EXPECT_TRUE(fit.atBoundary);
    EXPECT_FALSE(fit.se);
    EXPECT_EQ(fit.estimate, 1.0);
    EXPECT_GT(fit.estimate, *fixtures::expected("model_expected.txt").at("diagonal_only").at("rho_two_step"));
    EXPECT_EQ(fit.df, 3);
    EXPECT_GE(fit.g2, 0.0);
    EXPECT_LT(fit.g2, 1e-9);
    ASSERT_TRUE(fit.pValue);
    EXPECT_NEAR(*fit.pValue, 1.0, 1e-9);
}

// The expected counts N p at the estimate against N times polycor's cell
// probabilities at its own maximum (make_expected_counts.R, checked there by
// mvtnorm): the sparse 6 x 6 table of 40 cases, the examples and the edges.
TEST(ModelFit, ExpectedCountsAgreeWithPolycor)
{
    const fixtures::Expected expected = fixtures::expected("expected_counts.txt");
    for (const std::string name :
         {"taste", "satisfaction", "large", "two_by_two", "zero_cells", "strong_negative", "sparse"}) {
        SCOPED_TRACE(name);
        const fixtures::Table t = fixtures::table(name);
        const auto fit = diagnostics::fitModel(view(t));
        const auto& want = expected.at(name);
        EXPECT_EQ(fit.cells, static_cast<int>(*want.at("cells")));
        EXPECT_EQ(fit.smallExpectedCells, static_cast<int>(*want.at("below_5")));
        // Both maxima are tight (to 1e-8 and 1e-10 in rho), so the counts
        // agree to about 1e-6 of themselves; near rho = -1 the smallest,
        // a corner cell far below 1e-20, changes by orders of magnitude with
        // the last digits of rho.
        const double smallest = *want.at("smallest_expected");
        if (smallest > 1e-20)
            EXPECT_NEAR(fit.smallestExpected, smallest, 1e-5 * smallest);
        else
            EXPECT_LT(fit.smallestExpected, 1e-20);
    }
}

// The model check maximises exactly the function the chains compare.
TEST(ModelFit, LogLikelihoodIsTheChainsOwn)
{
    const fixtures::Table t = fixtures::table("large");
    std::vector<std::int32_t> X;
    std::vector<std::int32_t> Y;
    for (std::int32_t k = 0; k < t.Kx; ++k)
        for (std::int32_t h = 0; h < t.Ky; ++h)
            for (std::int32_t i = 0; i < t.counts[k * t.Ky + h]; ++i) {
                X.push_back(k + 1);
                Y.push_back(h + 1);
            }
    MyMCMC::MCMCPolyChoric chain;
    chain.Init("check", 1, 10, t.Kx, t.Ky, static_cast<std::int32_t>(X.size()), X.data(), Y.data(), 0.0, t.Cx.data(),
               t.Cy.data(), 0.1);
    for (const double rho : {-0.9, 0.0, 0.4, 0.76, 0.999})
        EXPECT_EQ(diagnostics::logLikelihood(view(t), rho), chain.LProbAll(rho)) << rho;
}

TEST(ModelFit, TableCountsArePairsByCell)
{
    const std::vector<std::int32_t> X = {1, 2, 2, 3, 1, 2};
    const std::vector<std::int32_t> Y = {1, 2, 2, 1, 2, 1};
    EXPECT_EQ(diagnostics::tableCounts(X, Y, 3, 2), (std::vector<std::int32_t>{1, 1, 1, 2, 1, 0}));
    const std::vector<std::int32_t> bad = {1, 4, 1, 1, 1, 1};
    EXPECT_THROW(diagnostics::tableCounts(bad, Y, 3, 2), std::invalid_argument);
}

TEST(ModelFit, RefusesTablesItCannotFit)
{
    const std::vector<std::int32_t> zeros(4, 0);
    const std::vector<double> c = {0.0};
    EXPECT_THROW(diagnostics::fitModel({2, 2, zeros, c, c}), std::invalid_argument);
    const std::vector<std::int32_t> three(3, 1);
    EXPECT_THROW(diagnostics::fitModel({2, 2, three, c, c}), std::invalid_argument);
    EXPECT_THROW(diagnostics::fitModel({1, 2, three, {}, c}), std::invalid_argument);
}

}  // namespace
