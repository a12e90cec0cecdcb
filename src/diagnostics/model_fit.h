// The check of the bivariate normal model: the maximum-likelihood estimate
// of rho at the fixed thresholds (the posterior mode under the chains' flat
// prior) over the closed range [-1, 1], its standard error from the observed
// information, and the likelihood-ratio statistic of the saturated table
// against the fitted model.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "numerics/evaluation.h"

namespace diagnostics {

// The contingency table and the thresholds the chains were given.
struct TableData {
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    std::span<const std::int32_t> counts;  // Kx rows of Ky counts, row after row
    std::span<const double> Cx;            // Kx - 1 thresholds, ascending
    std::span<const double> Cy;            // Ky - 1 thresholds, ascending
    cmmn::CellEvaluation cells = cmmn::CellEvaluation::Fast;
};

struct ModelFit {
    // The maximiser: exactly -1 or +1 where the likelihood rises all the way
    // to an end (a table that fits a correlation of +-1, such as one with an
    // empty corner cell), otherwise within [-kFitLimit, kFitLimit].
    double estimate = 0.0;
    bool atBoundary = false;       // at -1 or +1, or within 1e-6 of the search's limit
    std::optional<double> se;      // undefined at the boundary or without curvature
    double g2 = 0.0;               // 2 sum n log(n / (N p)) at the estimate, >= 0; empty cells add 0
    std::int32_t df = 0;           // Kx Ky - Kx - Ky
    std::optional<double> pValue;  // upper tail of chi-square(df); undefined when df is 0
    std::int32_t depthLimitHits = 0;  // in the cell table at the estimate
    // The expected counts N p of the table at the estimate, on which the
    // chi-square distribution of G2 rests: how many of the Kx Ky cells
    // expect fewer than kSmallExpectedCount cases, and the smallest.
    std::int32_t cells = 0;
    std::int32_t smallExpectedCells = 0;
    double smallestExpected = 0.0;
};

// The search inside the range stays this far from either end: the
// quadrature of the cell probabilities needs |rho| < 1 and loses its
// accuracy as |rho| nears 1. The ends themselves are taken exactly.
inline constexpr double kFitLimit = 1.0 - 1e-5;

// The log-likelihood the chains use, term by term in their order: counts
// times the logarithm of the cell probability floored at 1e-308, without the
// multinomial constant.
double logLikelihood(const TableData& table, double rho, std::int32_t* depthLimitHits = nullptr);

// The Kx x Ky counts (row after row) of N pairs of codes 1..Kx and 1..Ky;
// codes outside those ranges throw std::invalid_argument.
std::vector<std::int32_t> tableCounts(std::span<const std::int32_t> X, std::span<const std::int32_t> Y,
                                      std::int32_t Kx, std::int32_t Ky);

// Needs Kx, Ky >= 2, counts of the right size with a positive total, and
// the thresholds of the table (std::invalid_argument otherwise).
ModelFit fitModel(const TableData& table);

// Fills G2, df, the p-value and the expected counts of `fit` from the cell
// probabilities P (Kx x Ky, row after row) at its estimate.
void fitAtProbabilities(const TableData& table, std::span<const double> P, ModelFit& fit);

}  // namespace diagnostics
