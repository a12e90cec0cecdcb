// The exact posterior against independent figures: polycor's two-step
// estimate and its likelihood maximised to 1e-10 (R, made once into the
// diagnostics' fixtures), and the chains' own figures on the example tables,
// which must lie within 4 of their Monte Carlo errors of the exact ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/analysis.h"
#include "engine/analysis_diagnostics.h"
#include "diagnostics/fixture_files.h"
#include "engine/exact_fit.h"
#include "engine/exact_posterior.h"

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
        const engine::diagnostics::ModelFit fit = engine::exactModelFit(d, post);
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

TEST(ExactChecks, TheChainsLieWithinFourMonteCarloErrorsOfTheExactPosterior)
{
    for (const char* name : {"taste", "satisfaction", "large"}) {
        SCOPED_TRACE(name);
        const engine::DataSet d = dataSetOf(fixtures::table(name));
        const engine::ExactPosterior exact = engine::computeExactPosterior(d);
        engine::Analysis chains(d);
        ASSERT_EQ(chains.run(), engine::RunEnd::completed);
        const engine::diagnostics::Diagnostics diag = engine::diagnose(chains);
        const MyMCMC::PosteriorSummary& s = chains.results()->summary;
        ASSERT_TRUE(diag.mcseMean && diag.mcseQ025 && diag.mcseQ975);
        EXPECT_LE(std::fabs(s.mean - exact.mean), 4.0 * *diag.mcseMean) << s.mean << " " << exact.mean;
        EXPECT_LE(std::fabs(s.L95 - exact.q025), 4.0 * *diag.mcseQ025) << s.L95 << " " << exact.q025;
        EXPECT_LE(std::fabs(s.U95 - exact.q975), 4.0 * *diag.mcseQ975) << s.U95 << " " << exact.q975;
        // The chains' model check finds the same maximum to its own
        // optimiser's 1e-8.
        EXPECT_NEAR(diag.fit.estimate, exact.mode, 1e-7);
    }
}

}  // namespace
