/*
 * Compares the engine's exact posterior with a slow long double quadrature, table by table. Each
 * case turns a table of counts into a data set, both computations run on that same set, and the
 * mode, mean, sd, quantiles and HPD ends must agree within an absolute tolerance. Densities are
 * then compared at points the reference supplies.
 */
#include "engine/exact_posterior.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <vector>

#include "exact_reference.h"

namespace {

using namespace exactref;

struct Case {
    const char* name;
    engine::DataSet data;
};

std::vector<Case> cases()
{
    // The counts of the peaked table sum to 130, and the scale 7874 repeats each one, which gives
    // 1,023,620 cases.
    return {
        {"a 3 x 3 table of 100", tableOf({{20, 8, 2}, {9, 25, 9}, {3, 7, 17}})},
        {"negative, with zero cells", tableOf({{0, 3, 9, 12}, {2, 8, 6, 1}, {10, 5, 0, 0}})},
        {"an empty middle category", tableOf({{6, 3, 1}, {0, 0, 0}, {2, 4, 7}, {1, 2, 9}})},
        {"very peaked, N = 10^6", tableOf({{30, 12, 3}, {10, 28, 11}, {2, 9, 25}}, 7874)},
        {"flat, N = 2", tableOf({{1, 0}, {0, 1}})},
        {"piled against -1", tableOf({{0, 0, 14}, {0, 9, 1}, {12, 0, 0}})},
        {"near 1 but inside", tableOf({{40, 1, 0}, {1, 30, 1}, {0, 1, 35}})},
    };
}

TEST(ExactPosterior, FiguresAgreeWithALongDoubleQuadratureOfTheFormula)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const engine::ExactPosterior got = engine::computeExactPosterior(c.data);
        const Figures want = referenceFigures(c.data);
        const double tol = 1e-8;
        EXPECT_NEAR(got.mode, static_cast<double>(want.mode), tol);
        EXPECT_NEAR(got.mean, static_cast<double>(want.mean), tol);
        EXPECT_NEAR(got.sd, static_cast<double>(want.sd), tol);
        EXPECT_NEAR(got.q025, static_cast<double>(want.q025), tol);
        EXPECT_NEAR(got.q25, static_cast<double>(want.q25), tol);
        EXPECT_NEAR(got.q50, static_cast<double>(want.q50), tol);
        EXPECT_NEAR(got.q75, static_cast<double>(want.q75), tol);
        EXPECT_NEAR(got.q975, static_cast<double>(want.q975), tol);
        EXPECT_NEAR(got.hpdLower, static_cast<double>(want.hpdLower), tol);
        EXPECT_NEAR(got.hpdUpper, static_cast<double>(want.hpdUpper), tol);
        // The ratio makes this tolerance relative: a density can be very large at a sharp peak and
        // small in a tail, where one absolute bound would not suit both.
        for (const auto& [x, dens] : want.density)
            EXPECT_NEAR(got.density(static_cast<double>(x)) / static_cast<double>(dens), 1.0, 1e-6) << "at " << std::setprecision(17) << (double)x;
    }
}

}  // namespace
