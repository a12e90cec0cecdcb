#include "joint/correlation_target.h"
#include "joint/element_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The density written from its definition for three items, with the
// determinants of R and of its 2 x 2 principal minors by cofactors and
// tr(A R^-1) through the adjugate, independent of the Cholesky route.
double logTargetByCofactors(double a, double b, double c, const std::vector<double>& A, double n)
{
    // R = [[1, a, b], [a, 1, c], [b, c, 1]]
    const double det = 1.0 + 2.0 * a * b * c - a * a - b * b - c * c;
    const double adj[9] = {1.0 - c * c, b * c - a, a * c - b, b * c - a, 1.0 - b * b,
                           a * b - c,   a * c - b, a * b - c, 1.0 - a * a};
    double trace = 0.0;
    for (int i = 0; i < 9; ++i)
        trace += A[i] * adj[i] / det;
    const double minors = (1.0 - c * c) * (1.0 - b * b) * (1.0 - a * a);
    const double p = 3.0;
    return (p * (p - 1.0) / 2.0 - 1.0) * std::log(det) - (p + 1.0) / 2.0 * std::log(minors) -
           n / 2.0 * std::log(det) - trace / 2.0;
}

TEST(CorrelationTarget, DifferencesAgreeWithTheDensityWrittenFromItsMinors)
{
    const std::vector<double> A = {40.0, 12.0, -3.0, 12.0, 35.0, 8.0, -3.0, 8.0, 51.0};
    const double n = 45.0;
    const double ref[3] = {0.1, -0.2, 0.3};
    const double points[][3] = {{0.5, 0.2, 0.4}, {-0.7, 0.6, -0.1}, {0.9, 0.85, 0.8}, {0.0, 0.0, 0.0}};
    const auto at = [&](const double* x) {
        const std::vector<double> r = {1.0, x[0], x[1], x[0], 1.0, x[2], x[1], x[2], 1.0};
        return *joint::logCorrelationTarget(r, A, 45, 3);
    };
    for (const auto& x : points) {
        const double expected = logTargetByCofactors(x[0], x[1], x[2], A, n) -
                                logTargetByCofactors(ref[0], ref[1], ref[2], A, n);
        EXPECT_NEAR(at(x) - at(ref), expected, 1e-9) << x[0] << " " << x[1] << " " << x[2];
    }
}

TEST(CorrelationTarget, ANonPositiveDefiniteMatrixHasNoDensity)
{
    const std::vector<double> A(9, 0.0);
    // Each pair alone is fine; together they are not a correlation matrix.
    const std::vector<double> r = {1.0, 0.9, -0.9, 0.9, 1.0, 0.9, -0.9, 0.9, 1.0};
    EXPECT_FALSE(joint::logCorrelationTarget(r, A, 10, 3).has_value());
}

}  // namespace

namespace {

// The rank-two step's difference, its new inverse and A times it against a fresh
// factorisation of R' (itself checked against the cofactors above), on a
// matrix of five items, for small, large and infeasible changes.
TEST(ElementStep, AgreesWithAFreshFactorisationOfTheChangedMatrix)
{
    const int p = 5;
    std::vector<double> r = {1.0, 0.5, 0.3, 0.2, -0.1, 0.5, 1.0, 0.4, 0.1, 0.0, 0.3, 0.4, 1.0,
                             0.6, 0.2, 0.2, 0.1, 0.6, 1.0, 0.3, -0.1, 0.0, 0.2, 0.3, 1.0};
    std::vector<double> a(p * p);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            a[i * p + j] = 60.0 * r[i * p + j] + (i == j ? 7.0 : 1.5 * (i + j) / 8.0);
    const std::vector<double> q = joint::inverseFromFactor(*joint::choleskyFactor(r, p), p);
    const double base = *joint::logCorrelationTarget(r, a, 60, p);
    const struct {
        int i, j;
        double delta;
    } cases[] = {{0, 1, 1e-6}, {0, 1, 0.3}, {1, 3, -0.5}, {2, 4, 0.25}, {3, 4, -0.2}, {0, 4, 0.8}};
    for (const auto& c : cases) {
        std::vector<double> changed = r;
        changed[c.i * p + c.j] += c.delta;
        changed[c.j * p + c.i] += c.delta;
        const auto full = joint::logCorrelationTarget(changed, a, 60, p);
        const auto step = joint::elementStep(joint::inverseState(q, a, p), 60, p, c.i, c.j, c.delta);
        ASSERT_EQ(full.has_value(), step.has_value()) << c.i << c.j << " " << c.delta;
        if (!full)
            continue;
        EXPECT_NEAR(step->logDifference, *full - base, 1e-9 * (1.0 + std::abs(*full - base)));
        joint::InverseState updated = joint::inverseState(q, a, p);
        joint::applyElementStep(updated, p, c.i, c.j, *step);
        const std::vector<double> fresh = joint::inverseFromFactor(*joint::choleskyFactor(changed, p), p);
        for (int k = 0; k < p * p; ++k) {
            EXPECT_NEAR(updated.q[k], fresh[k], 1e-10) << k;
            // A R'^-1, the product written out here.
            double aq = 0.0;
            for (int m = 0; m < p; ++m)
                aq += a[(k / p) * p + m] * fresh[m * p + k % p];
            EXPECT_NEAR(updated.aq[k], aq, 1e-8 * (1.0 + std::abs(aq))) << k;
        }
    }
}

}  // namespace
