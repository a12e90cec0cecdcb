// The ML fit against a likelihood written here in long double from the
// formula (rectangle probabilities by a fine fixed Gauss-Legendre rule, the
// distribution function from erfcl): where the likelihood rises all the way
// to an end of the range, and the standard error everywhere inside it
// against the curvature of that likelihood by Richardson-extrapolated
// second differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "diagnostics/model_fit.h"
#include "numerics/bivariate_reference.h"

namespace {

namespace ref = numerics_reference;

struct Table {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::vector<std::int32_t> counts;
    std::vector<double> Cx;
    std::vector<double> Cy;

    diagnostics::TableData view() const { return {Kx, Ky, counts, Cx, Cy}; }
    long double total() const
    {
        long double n = 0.0L;
        for (const std::int32_t c : counts)
            n += c;
        return n;
    }
};

long double lowerLimit(const std::vector<double>& C, std::int32_t k) { return k == 0 ? -ref::inf : C[k - 1]; }
long double upperLimit(const std::vector<double>& C, std::int32_t k)
{
    return k == static_cast<std::int32_t>(C.size()) ? ref::inf : C[k];
}

// The log-likelihood at rho with panels of the given width (the same for
// every rho of one difference, so that it is smooth in rho).
long double logLikelihood(const Table& t, long double rho, long double panel)
{
    long double L = 0.0L;
    for (std::int32_t k = 0; k < t.Kx; ++k)
        for (std::int32_t h = 0; h < t.Ky; ++h) {
            const std::int32_t n = t.counts[k * t.Ky + h];
            if (n > 0)
                L += n * std::log(ref::rectangle(rho, lowerLimit(t.Cx, k), upperLimit(t.Cx, k), lowerLimit(t.Cy, h),
                                                 upperLimit(t.Cy, h), panel));
        }
    return L;
}

long double panelFor(long double rho) { return std::min(1.0L / 16.0L, std::sqrt(1.0L - rho * rho) / 8.0L); }

// The saturated table's log-likelihood: the least upper bound of any model's.
long double saturated(const Table& t)
{
    long double L = 0.0L;
    for (const std::int32_t n : t.counts)
        if (n > 0)
            L += n * std::log(n / t.total());
    return L;
}

// Thresholds from the marginal cumulative proportions, as the program sets
// them: here the quantile by bisection of erfcl's distribution function.
std::vector<double> thresholds(const std::vector<long double>& margins)
{
    long double total = 0.0L;
    for (const long double m : margins)
        total += m;
    std::vector<double> C;
    long double cumulative = 0.0L;
    for (std::size_t i = 0; i + 1 < margins.size(); ++i) {
        cumulative += margins[i];
        long double lo = -10.0L;
        long double hi = 10.0L;
        for (int it = 0; it < 200; ++it) {
            const long double mid = (lo + hi) / 2.0L;
            (ref::Phi(mid) < cumulative / total ? lo : hi) = mid;
        }
        C.push_back(static_cast<double>((lo + hi) / 2.0L));
    }
    return C;
}

Table withMarginalThresholds(std::int32_t Kx, std::int32_t Ky, std::vector<std::int32_t> counts)
{
    std::vector<long double> rows(Kx, 0.0L);
    std::vector<long double> columns(Ky, 0.0L);
    for (std::int32_t k = 0; k < Kx; ++k)
        for (std::int32_t h = 0; h < Ky; ++h) {
            rows[k] += counts[k * Ky + h];
            columns[h] += counts[k * Ky + h];
        }
    return {Kx, Ky, std::move(counts), thresholds(rows), thresholds(columns)};
}

// Tables with empty cells whose likelihood rises all the way to an end: an
// empty corner of a 2 x 2 table (the classic tetrachoric case, and two that
// rise towards -1, one of them so flat that the search inside stopped far
// from the end), and a 3 x 3 table on the staircase that rho = 1 fills.
TEST(ModelFitReference, LikelihoodRisingToAnEndGivesThatEnd)
{
    struct Row {
        const char* name;
        Table table;
        int end;
    };
    const Row rows[] = {
        {"80 40 / 0 80", withMarginalThresholds(2, 2, {80, 40, 0, 80}), 1},
        {"0 80 / 40 80", withMarginalThresholds(2, 2, {0, 80, 40, 80}), -1},
        {"0 10 / 90 100", withMarginalThresholds(2, 2, {0, 10, 90, 100}), -1},
        {"staircase 3 x 3", withMarginalThresholds(3, 3, {30, 0, 0, 10, 25, 5, 0, 0, 30}), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Table& t = row.table;
        // The reference rises towards the end and stays below the saturated
        // table, which the end reaches.
        const long double top = saturated(t);
        long double previous = -std::numeric_limits<long double>::infinity();
        for (const long double distance : {0.5L, 0.1L, 0.03L, 0.01L, 3e-3L, 1e-3L}) {
            const long double rho = row.end * (1.0L - distance);
            const long double L = logLikelihood(t, rho, panelFor(rho));
            // Where the rise is below the reference's own rounding the
            // values only have to stay level.
            EXPECT_GE(L, previous - 1e-15L * std::fabs(previous)) << "rho " << static_cast<double>(rho);
            EXPECT_LT(L, top + 1e-12L);
            previous = L;
        }
        EXPECT_NEAR(static_cast<double>(previous - top), 0.0, 1e-3);

        const auto fit = diagnostics::fitModel(t.view());
        EXPECT_EQ(fit.estimate, static_cast<double>(row.end));
        EXPECT_TRUE(fit.atBoundary);
        EXPECT_FALSE(fit.se);
        // G2 at the end against the saturated table is zero, never below.
        EXPECT_GE(fit.g2, 0.0);
        EXPECT_LT(fit.g2, 1e-9);
        EXPECT_EQ(fit.depthLimitHits, 0);

        diagnostics::Diagnostics d;
        d.fit = fit;
        const auto warnings = diagnostics::warningsFor(d);
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const auto& w) {
            return w.kind == diagnostics::WarningKind::FitAtBoundary;
        }));
    }
}

// A table of about N times the model's cell probabilities at rho0, rounded,
// with at least one case in every cell: near +-1 the cells off the line
// would otherwise round to none, and the likelihood would rise to the end.
Table tableNear(double rho0, std::int32_t N)
{
    Table t{4, 3, {}, {-0.9, 0.1, 0.8}, {-0.4, 0.5}};
    for (std::int32_t k = 0; k < t.Kx; ++k)
        for (std::int32_t h = 0; h < t.Ky; ++h) {
            const long double p = ref::rectangle(rho0, lowerLimit(t.Cx, k), upperLimit(t.Cx, k), lowerLimit(t.Cy, h),
                                                 upperLimit(t.Cy, h), panelFor(rho0));
            t.counts.push_back(std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(N * p))));
        }
    return t;
}

// -L'' at rho from second differences of steps h and h/2, Richardson-
// extrapolated, so that the error of the step is of order h^4.
long double curvature(const Table& t, long double rho, long double h)
{
    const long double panel = panelFor(std::fabs(rho) + 2.0L * h);
    const long double L0 = logLikelihood(t, rho, panel);
    const auto second = [&](long double step) {
        return (logLikelihood(t, rho + step, panel) - 2.0L * L0 + logLikelihood(t, rho - step, panel)) / (step * step);
    };
    return -(4.0L * second(h / 2.0L) - second(h)) / 3.0L;
}

// Across the range, and where it matters most, near +-1: there the
// standard error is a few thousandths and a fixed step of 0.002 made it
// half a percent too small.
TEST(ModelFitReference, StandardErrorMatchesTheCurvatureAcrossTheRange)
{
    for (const double rho0 : {-0.995, -0.99, -0.95, -0.6, 0.0, 0.45, 0.9, 0.99, 0.995}) {
        SCOPED_TRACE(rho0);
        const Table t = tableNear(rho0, 2000);
        const auto fit = diagnostics::fitModel(t.view());
        ASSERT_FALSE(fit.atBoundary);
        ASSERT_TRUE(fit.se);
        EXPECT_NEAR(fit.estimate, rho0, 0.05);
        const long double se = 1.0L / std::sqrt(curvature(t, fit.estimate, *fit.se / 4.0));
        EXPECT_NEAR(*fit.se, static_cast<double>(se), 1e-3 * static_cast<double>(se));
    }
}

}  // namespace
