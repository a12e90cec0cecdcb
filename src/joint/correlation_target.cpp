/*
 * Evaluates the log target from a single Cholesky factor of R. The factor's diagonal gives the
 * determinant, and inverseFromFactor turns the factor into the inverse needed for the diagonal and
 * trace terms. A failed factorisation is the only test of positive definiteness, so it has to come
 * first.
 */
#include "joint/correlation_target.h"

#include "numerics/exp_log.h"

#include <cmath>

namespace joint {

// Reads only the diagonal and lower triangle of m; the result's upper triangle stays zero.
std::optional<std::vector<double>> choleskyFactor(const std::vector<double>& m, std::int32_t p)
{
    std::vector<double> l(static_cast<std::size_t>(p) * p, 0.0);
    for (std::int32_t j = 0; j < p; ++j) {
        double d = m[j * p + j];
        for (std::int32_t k = 0; k < j; ++k)
            d -= l[j * p + k] * l[j * p + k];
        // Negated so that a NaN pivot fails too. For two items with r = 0.6 the second pivot is 1
        // - 0.36 = 0.64; with r = 1 it is 0 and the matrix is refused.
        if (!(d > 0.0))
            return std::nullopt;
        const double ljj = std::sqrt(d);
        l[j * p + j] = ljj;
        for (std::int32_t i = j + 1; i < p; ++i) {
            double s = m[i * p + j];
            for (std::int32_t k = 0; k < j; ++k)
                s -= l[i * p + k] * l[j * p + k];
            l[i * p + j] = s / ljj;
        }
    }
    return l;
}

std::vector<double> inverseFromFactor(const std::vector<double>& l, std::int32_t p)
{
    // The lower triangle of L^-1, column by column, then R^-1 = L^-T L^-1.
    std::vector<double> li(static_cast<std::size_t>(p) * p, 0.0);
    for (std::int32_t j = 0; j < p; ++j) {
        li[j * p + j] = 1.0 / l[j * p + j];
        // Forward substitution: row i needs the column's entries above it, so i must ascend.
        for (std::int32_t i = j + 1; i < p; ++i) {
            double s = 0.0;
            for (std::int32_t k = j; k < i; ++k)
                s += l[i * p + k] * li[k * p + j];
            li[i * p + j] = -s / l[i * p + i];
        }
    }
    std::vector<double> inv(static_cast<std::size_t>(p) * p, 0.0);
    for (std::int32_t i = 0; i < p; ++i)
        for (std::int32_t j = 0; j <= i; ++j) {
            // Terms before k = i vanish because li is lower triangular and j <= i. Writing s to
            // both halves keeps the inverse exactly symmetric.
            double s = 0.0;
            for (std::int32_t k = i; k < p; ++k)
                s += li[k * p + i] * li[k * p + j];
            inv[i * p + j] = s;
            inv[j * p + i] = s;
        }
    return inv;
}

std::optional<double> logCorrelationTarget(const std::vector<double>& r, const std::vector<double>& crossProduct,
                                           std::int64_t n, std::int32_t p)
{
    const auto l = choleskyFactor(r, p);
    if (!l)
        return std::nullopt;
    double logDet = 0.0;
    // |R| is the squared product of the factor's diagonal, hence the 2: a diagonal of 1 and 0.8
    // gives log 0.64.
    for (std::int32_t j = 0; j < p; ++j)
        logDet += 2.0 * cmmn::myLog((*l)[j * p + j]);
    const std::vector<double> inv = inverseFromFactor(*l, p);
    double logDiagonal = 0.0;
    double trace = 0.0;
    for (std::int32_t i = 0; i < p; ++i) {
        logDiagonal += cmmn::myLog(inv[i * p + i]);
        // The elementwise sum equals tr(A R^-1) because the inverse is symmetric.
        for (std::int32_t j = 0; j < p; ++j)
            trace += crossProduct[i * p + j] * inv[i * p + j];
    }
    const double pp1 = static_cast<double>(p) + 1.0;
    return -(pp1 + static_cast<double>(n) / 2.0) * logDet - pp1 / 2.0 * logDiagonal - trace / 2.0;
}

}  // namespace joint
