// The exact posterior against independent figures: polycor's two-step
// estimate and its likelihood maximised to 1e-10 (R, made once into the
// diagnostics' fixtures), and the chains' own figures on the example tables,
// which must lie within 4 of their Monte Carlo errors of the exact ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "diagnostics/fixture_files.h"
#include "engine/exact_comparison.h"
#include "engine/exact_fit.h"
#include "engine/exact_posterior.h"
#include "exact_reference.h"

namespace {

// The fixture's table as a data set with the fixture's thresholds.
engine::DataSet dataSetOf(const fixtures::Table& t)
{
    engine::DataSet d;
    d.Kx = t.Kx;
    d.Ky = t.Ky;
    for (std::int32_t i = 0; i < t.Kx; ++i)
        for (std::int32_t j = 0; j < t.Ky; ++j)
            for (std::int32_t c = 0; c < t.counts[static_cast<std::size_t>(i * t.Ky + j)]; ++c) {
                d.X.push_back(i + 1);
                d.Y.push_back(j + 1);
            }
    d.N = static_cast<std::int32_t>(d.X.size());
    d.Cx = t.Cx;
    d.Cy = t.Cy;
    d.r = 0.0;
    return d;
}

TEST(ExactChecks, TheModeIsPolycorsTwoStepEstimate)
{
    const fixtures::Expected expected = fixtures::expected("model_expected.txt");
    for (const char* name :
         {"taste", "satisfaction", "large", "two_by_two", "zero_cells", "strong_negative"}) {
        SCOPED_TRACE(name);
        const engine::DataSet d = dataSetOf(fixtures::table(name));
        const engine::ExactPosterior post = engine::computeExactPosterior(d);
        const auto& want = expected.at(name);
        // polycor's optimise() stops at about 1e-4; its likelihood
        // maximised to 1e-10 pins the same maximum far closer.
        EXPECT_NEAR(post.mode, *want.at("rho_two_step"), 1e-4);
        EXPECT_NEAR(post.mode, *want.at("rho_tight"), 1e-7);
        // polycor's G2 adds 1e-6 to each count in the saturated term: with
        // that added here, G2 checks every cell probability at the maximum.
        const diagnostics::ModelFit fit = engine::exactModelFit(d, post);
        const fixtures::Table t = fixtures::table(name);
        double offset = 0.0;
        for (std::int32_t n : t.counts)
            if (n > 0)
                offset += 2.0 * n * std::log1p(1e-6 / n);
        EXPECT_NEAR(fit.g2 + offset, *want.at("g2_tight"), 1e-8);
        // polycor's SE comes from a quasi-Newton Hessian at its own stopping
        // point: about a percent, 8% within one SE of rho = -1.
        if (want.at("se")) {
            ASSERT_TRUE(post.mlSe);
            const double tolerance = name == std::string("strong_negative") ? 0.1 : 1e-2;
            EXPECT_NEAR(*post.mlSe, *want.at("se"), tolerance * *want.at("se"));
        }
    }
}

// All cases on the diagonal: the likelihood rises all the way to rho = 1,
// where polycor's search stops short at 0.9996.
TEST(ExactChecks, APosteriorPiledAgainstOneHasItsModeAtTheEnd)
{
    const engine::DataSet d = dataSetOf(fixtures::table("diagonal_only"));
    const engine::ExactPosterior post = engine::computeExactPosterior(d);
    EXPECT_TRUE(post.modeAtEdge);
    EXPECT_NEAR(post.mode, 1.0, 1e-12);
    EXPECT_GT(post.mode, *fixtures::expected("model_expected.txt").at("diagonal_only").at("rho_tight"));
    EXPECT_FALSE(post.mlSe);
    EXPECT_DOUBLE_EQ(post.hpdUpper, engine::kExactEdge);
}

// Three cases, one off the diagonal on the side rho = 1 allows: the
// likelihood still rises all the way, so gently near the end that the scan's
// largest value falls on an inner point by rounding, with the score still
// positive beyond it. The maximum is the end, as the chains' search finds.
// Mirrored, the plateau's first point is the scan's first, with a score of 0.
TEST(ExactChecks, AMaximumStillRisingPastTheScansBestPointIsTheEnd)
{
    const struct {
        std::vector<std::vector<int>> table;
        double end;
    } cases[] = {{{{1, 1}, {0, 1}}, 1.0}, {{{0, 1}, {1, 1}}, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const engine::ExactPosterior post = engine::computeExactPosterior(exactref::tableOf(c.table));
        EXPECT_TRUE(post.modeAtEdge);
        EXPECT_NEAR(post.mode, c.end, 1e-12);
        EXPECT_FALSE(post.mlSe);
    }
}

TEST(ExactChecks, TheChainsLieWithinFourMonteCarloErrorsOfTheExactPosterior)
{
    for (const char* name : {"taste", "satisfaction", "large"}) {
        SCOPED_TRACE(name);
        const engine::DataSet d = dataSetOf(fixtures::table(name));
        const engine::ExactPosterior exact = engine::computeExactPosterior(d);
        engine::Analysis chains(d);
        ASSERT_EQ(chains.run(), engine::RunEnd::completed);
        const diagnostics::Diagnostics diag = engine::diagnose(chains);
        const MyMCMC::PosteriorSummary& s = chains.results()->summary;
        // Every figure the diagnostics window sets beside the exact one: the
        // mean, sd and quantiles within 4 of their Monte Carlo errors (the
        // HPD ends have none), so that none warns.
        const std::vector<engine::FigureComparison> rows = engine::compareWithExact(chains, diag);
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[0].chains, s.mean);
        EXPECT_EQ(rows[2].chains, s.L95);
        EXPECT_EQ(rows[6].chains, s.U95);
        for (const engine::FigureComparison& row : rows) {
            SCOPED_TRACE(static_cast<int>(row.figure));
            EXPECT_FALSE(row.warns);
            if (row.figure == engine::ComparedFigure::hpdLower || row.figure == engine::ComparedFigure::hpdUpper) {
                EXPECT_FALSE(row.mcse);
                // The shortest interval of 95% of the draws: its ends carry
                // more noise than a quantile, about a tenth of the sd.
                EXPECT_LE(std::fabs(row.difference), 0.3 * exact.sd);
                continue;
            }
            ASSERT_TRUE(row.mcse);
            EXPECT_LE(std::fabs(row.difference), 4.0 * *row.mcse) << row.chains << " " << row.exact;
        }
        // The chains' model check finds the same maximum to its own
        // optimiser's 1e-8.
        EXPECT_NEAR(diag.fit.estimate, exact.mode, 1e-7);
    }
}

}  // namespace
