// The check of the matrix of posterior means: eigenvalues of matrices whose
// spectrum is known in closed form, the pairs named when it fails, and the
// items left out when pairs have no estimate (tests/texts/ shows its words).
#include <gtest/gtest.h>

#include <cmath>

#include "matrix/definiteness.h"

namespace {

using matrix::PairStatus;

// A run of n items whose pair (i, j) has posterior mean r(i, j); pairs for
// which `missing` holds have no estimate.
template <class R, class M>
matrix::MatrixRun runWith(std::size_t n, R r, M missing)
{
    matrix::MatrixRun run;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            matrix::PairResult p;
            p.first = i;
            p.second = j;
            p.status = missing(i, j) ? PairStatus::notEstimable : PairStatus::estimated;
            if (!missing(i, j))
                p.figures.mean = r(i, j);
            run.pairs.push_back(p);
        }
    return run;
}

const auto none = [](std::size_t, std::size_t) { return false; };

TEST(Definiteness, EquicorrelationHasItsClosedFormSmallestEigenvalue)
{
    // n items with common correlation rho: eigenvalues 1 + (n - 1) rho (once) and 1 - rho.
    struct Case {
        std::size_t n;
        double rho;
        double smallest;
        bool definite;
    } cases[] = {
        {5, 0.5, 0.5, true},
        {4, -0.2, 1.0 + 3 * -0.2, true},
        {3, -0.6, 1.0 + 2 * -0.6, false},
        {6, 0.999, 0.001, true},
    };
    for (const Case& c : cases) {
        const auto check = matrix::checkDefiniteness(runWith(c.n, [&](auto, auto) { return c.rho; }, none), c.n);
        ASSERT_TRUE(check.smallestEigenvalue.has_value()) << c.n << " " << c.rho;
        EXPECT_NEAR(*check.smallestEigenvalue, c.smallest, 1e-12) << c.n << " " << c.rho;
        EXPECT_EQ(check.positiveDefinite, c.definite);
        EXPECT_EQ(check.covered.size(), c.n);
        EXPECT_EQ(check.missingPairs, 0u);
    }
}

TEST(Definiteness, NamesThePairsOfTheItemThatContradictsTheOthers)
{
    // q1..q4 agree at 0.5; q5 correlates 0.9 with q1 and q2 but -0.9 with q3 and q4,
    // which no correlation matrix allows.
    const auto r = [](std::size_t i, std::size_t j) {
        if (j == 4)
            return i < 2 ? 0.9 : -0.9;
        return 0.5;
    };
    // R's eigen() on the same matrix: smallest eigenvalue -1.067278; the terms
    // r_ij v_i v_j are -0.2228608 for q5's four pairs, -0.07109802 for q1-q3,
    // q1-q4, q2-q3 and q2-q4, and positive for the rest.
    const auto check = matrix::checkDefiniteness(runWith(5, r, none), 5);
    EXPECT_FALSE(check.positiveDefinite);
    ASSERT_TRUE(check.smallestEigenvalue.has_value());
    EXPECT_NEAR(*check.smallestEigenvalue, -1.067278, 1e-6);
    ASSERT_EQ(check.pulling.size(), diagnostics::kPullingPairsNamed);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(check.pulling[k].second, 4u) << check.pulling[k].first;
        EXPECT_NEAR(check.pulling[k].share, -0.2228608, 1e-6);
    }
    EXPECT_NEAR(check.pulling[4].share, -0.07109802, 1e-7);
}

TEST(Definiteness, MissingPairsDropTheItemWithMostOfThem)
{
    // Missing: q1-q3, q2-q3, q1-q4. q1 and q3 miss two pairs each: q1, the
    // first of them, goes; then q2 and q3 miss one each (q2-q3): q2 goes.
    const auto missing = [](std::size_t i, std::size_t j) {
        return (j == 2 && i < 2) || (i == 0 && j == 3);
    };
    const auto check = matrix::checkDefiniteness(runWith(4, [](auto, auto) { return 0.3; }, missing), 4);
    EXPECT_EQ(check.missingPairs, 3u);
    EXPECT_EQ(check.leftOut, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(check.covered, (std::vector<std::size_t>{2, 3}));
    ASSERT_TRUE(check.smallestEigenvalue.has_value());
    EXPECT_NEAR(*check.smallestEigenvalue, 0.7, 1e-12);

    const auto all = [](std::size_t, std::size_t) { return true; };
    const auto nothing = matrix::checkDefiniteness(runWith(3, [](auto, auto) { return 0.3; }, all), 3);
    EXPECT_FALSE(nothing.smallestEigenvalue.has_value());
    EXPECT_EQ(nothing.covered.size(), 1u);
}

}  // namespace
