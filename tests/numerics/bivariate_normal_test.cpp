#include "numerics/bivariate_normal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "bivariate_reference.h"

namespace {

namespace ref = numerics_reference;

const double inf = std::numeric_limits<double>::infinity();

// P(a1 < X < a2, b1 < Y < b2) in long double: the integral over x of
// phi(x) [Phi((b2 - rho x) / s) - Phi((b1 - rho x) / s)], s = sqrt(1 - rho^2),
// by the 10-point Gauss-Legendre rule on panels of 1/16, refined to panels
// of s / (8 |rho|) within 25 of that width of each x = b / rho, where the
// conditional probability turns from 0 to 1 on the scale s / |rho| (as
// |rho| nears 1 that scale is a millionth).
long double reference(long double rho, long double a1, long double a2, long double b1, long double b2)
{
    static const ref::Rule10 rule;
    const long double lo = std::fmax(a1, -12.0L);
    const long double hi = std::fmin(a2, 12.0L);
    if (!(hi > lo))
        return 0.0L;
    const long double s2 = (1.0L - rho) * (1.0L + rho);  // exact for a double rho
    const long double s = std::sqrt(s2);
    std::vector<long double> edges;
    const int coarse = static_cast<int>(std::ceil((hi - lo) * 16.0L));
    for (int k = 0; k <= coarse; ++k)
        edges.push_back(lo + (hi - lo) * k / coarse);
    if (rho != 0.0L) {
        const long double scale = s / std::fabs(rho);
        for (long double b : {b1, b2}) {
            if (std::isinf(b) || scale > 1.0L / 64.0L)
                continue;
            const long double centre = b / rho;
            for (int j = -200; j <= 200; ++j) {
                const long double e = centre + j * scale / 8.0L;
                if (e > lo && e < hi)
                    edges.push_back(e);
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    const auto conditional = [&](long double x, long double b) {
        if (b == inf)
            return 1.0L;
        if (b == -inf)
            return 0.0L;
        return ref::Phi((b - rho * x) / s);
    };
    long double sum = 0.0L;
    for (std::size_t p = 0; p + 1 < edges.size(); ++p) {
        const long double width = edges[p + 1] - edges[p];
        if (!(width > 0.0L))
            continue;
        const long double centre = (edges[p] + edges[p + 1]) / 2.0L;
        long double panel = 0.0L;
        for (int i = 0; i < 10; ++i) {
            const long double x = centre + rule.x[i] * width / 2.0L;
            panel += rule.w[i] * ref::density(x) * (conditional(x, b2) - conditional(x, b1));
        }
        sum += panel * width / 2.0L;
    }
    return sum;
}

TEST(BivariateNormal, UpperTailKeepsItsRelativeAccuracy)
{
    for (double z : {-9.0, -3.0, -2.0, -1.9999, -0.5, 0.0, 0.3, 1.9999, 2.0, 2.5, 4.0, 6.8, 8.0, 12.0, 30.0}) {
        const long double expected = 0.5L * std::erfc(static_cast<long double>(z) / std::sqrt(2.0L));
        // Below 2 the value is 1/2 less the series, exact to about 1e-16 absolute.
        const double tolerance = std::fabs(z) < 2.0 ? 1e-14 : 4e-15;
        EXPECT_NEAR(cmmn::normalUpper(z) / static_cast<double>(expected), 1.0, tolerance) << "z = " << z;
    }
    EXPECT_EQ(cmmn::normalUpper(inf), 0.0);
    EXPECT_EQ(cmmn::normalUpper(-inf), 1.0);
}

// Every rectangle that two cuts per axis and the infinite ends make, for
// cuts as far out as +-8, at correlations through each of the method's
// branches and up to 1e-12 from either end.
TEST(BivariateNormal, RectanglesAgreeWithTheLongDoubleIntegralTo1e14)
{
    const std::vector<double> cuts = {-inf, -8.0, -2.6, -0.7, 0.0, 0.45, 1.3, 3.9, 8.0, inf};
    const std::vector<double> correlations = {-1.0 + 1e-12, -0.999999, -0.97, -0.925, -0.8, -0.5,  -0.2,
                                              0.0,          0.15,      0.3,   0.62,   0.75, 0.9249, 0.93,
                                              0.99,         0.99999,   1.0 - 1e-9,    1.0 - 1e-12};
    double worst = 0.0;
    for (double rho : correlations) {
        const cmmn::BivariateNormal bvn(rho);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            for (std::size_t j = i + 1; j < cuts.size(); j += 2)
                for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
                    for (std::size_t l = k + 1; l < cuts.size(); l += 3) {
                        const double got = bvn.rectangle(cuts[i], cuts[j], cuts[k], cuts[l]);
                        const long double want = reference(rho, cuts[i], cuts[j], cuts[k], cuts[l]);
                        const double error = std::fabs(got - static_cast<double>(want));
                        worst = std::max(worst, error);
                        ASSERT_LE(error, 1e-14) << "rho " << rho << " x in (" << cuts[i] << ", " << cuts[j]
                                                << ") y in (" << cuts[k] << ", " << cuts[l] << ")";
                    }
    }
    RecordProperty("worst", std::to_string(worst));
}

// The density and its slope by rho against central differences of the
// orthant probability (d/d rho of P(X > h, Y > k) is the density) in the
// reference and of the density itself.
TEST(BivariateNormal, DensityIsTheSlopeOfTheOrthantByRho)
{
    for (double rho : {-0.9, -0.3, 0.2, 0.7, 0.96}) {
        for (const auto& hk : std::vector<std::pair<double, double>>{{0.1, -0.4}, {1.2, 0.9}, {-2.0, 1.5}}) {
            const long double step = 1e-5L;
            const long double slope =
                (reference(rho + step, hk.first, inf, hk.second, inf) - reference(rho - step, hk.first, inf, hk.second, inf))
                / (2.0L * step);
            const cmmn::BivariateNormal bvn(rho);
            EXPECT_NEAR(bvn.density(hk.first, hk.second), static_cast<double>(slope), 1e-8);
            const double h = 1e-5;
            const double curvature = (cmmn::BivariateNormal(rho + h).density(hk.first, hk.second)
                                      - cmmn::BivariateNormal(rho - h).density(hk.first, hk.second))
                                     / (2.0 * h);
            EXPECT_NEAR(bvn.densitySlope(hk.first, hk.second), curvature, 1e-7 * (1.0 + std::fabs(curvature)));
        }
    }
    EXPECT_EQ(cmmn::BivariateNormal(0.5).density(inf, 0.0), 0.0);
}

TEST(BivariateNormal, SeriesSineAndCosineMatchTheLongDoubleOnes)
{
    for (double x = -1.5707963267948966; x <= 1.5707963267948966; x += 0.0123) {
        EXPECT_NEAR(cmmn::seriesSin(x), static_cast<double>(std::sin(static_cast<long double>(x))), 2.3e-16);
        EXPECT_NEAR(cmmn::seriesCos(x), static_cast<double>(std::cos(static_cast<long double>(x))), 2.3e-16);
    }
}

TEST(BivariateNormal, RefusesACorrelationOutsideTheInterval)
{
    EXPECT_THROW(cmmn::BivariateNormal(1.0000001), std::invalid_argument);
    EXPECT_THROW(cmmn::BivariateNormal(std::nan("")), std::invalid_argument);
    EXPECT_NO_THROW(cmmn::BivariateNormal(-1.0));
}

}  // namespace
