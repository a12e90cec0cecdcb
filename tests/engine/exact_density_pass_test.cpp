// The graph window's pass of an exact posterior: a normalised density on
// the graph's grid, which the trapezoid rule over the grid integrates to
// one, peaking at polycor's two-step estimate (R, in the fixtures), with the
// posterior's own figures for the labels.
#include <gtest/gtest.h>

#include <cmath>

#include "diagnostics/fixture_files.h"
#include "engine/exact_density_pass.h"
#include "engine/exact_posterior.h"

namespace {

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
    return d;
}

TEST(ExactDensityPass, TheGridHoldsTheWholeDensityPeakingAtTheTwoStepEstimate)
{
    const fixtures::Expected expected = fixtures::expected("model_expected.txt");
    // A peaked posterior, a flat one of four cells, and one piled against -1.
    for (const char* name : {"large", "two_by_two", "strong_negative"}) {
        SCOPED_TRACE(name);
        const engine::ExactPosterior post = engine::computeExactPosterior(dataSetOf(fixtures::table(name)));
        const distri::DensityPass p = distri::exactDensityPass(post);
        ASSERT_EQ(p.d.size(), static_cast<std::size_t>(distri::kGridIntervals + 1));
        const double step = p.range / distri::kGridIntervals;
        double mass = 0.0;
        for (std::int32_t i = 0; i < distri::kGridIntervals; ++i)
            mass += 0.5 * (p.d[static_cast<std::size_t>(i)] + p.d[static_cast<std::size_t>(i + 1)]) * step;
        EXPECT_NEAR(mass, 1.0, 1e-4);
        EXPECT_GE(p.lower, -1.0);
        EXPECT_LE(p.upper, 1.0);
        EXPECT_NEAR(distri::gridPoint(p.m, p.lower, p.range), *expected.at(name).at("rho_tight"), step);
        EXPECT_EQ(p.rho_MAP, post.mode);
        EXPECT_EQ(p.L95, post.q025);
        EXPECT_EQ(p.U95, post.q975);
        EXPECT_EQ(p.Med, post.q50);
        EXPECT_EQ(distri::densityFault(p), distri::DensityFault::none);
    }
}

}  // namespace
