// The log density of a correlation matrix R given the latent values, up to a
// constant: the marginally uniform prior of Barnard, McCulloch and Meng
// (2000) - R of Sigma ~ inverse-Wishart(p + 1, I) scaled to unit diagonal,
//   p(R) ~ |R|^(p(p-1)/2 - 1) prod_i |R_(-i,-i)|^(-(p+1)/2)
//        = |R|^(-(p+1)) prod_i (R^-1)_ii^(-(p+1)/2),
// under which each element is uniform on (-1, 1) - times the normal
// likelihood of n latent vectors with cross-product matrix A:
//   |R|^(-n/2) exp(-tr(A R^-1) / 2).
// Matrices are p x p, row after row. The sums run in a fixed order, so the
// bits do not depend on the host's vector units.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace joint {

// The lower Cholesky factor of a symmetric matrix, or nothing when it is not
// positive definite.
std::optional<std::vector<double>> choleskyFactor(const std::vector<double>& m, std::int32_t p);

// The inverse of the matrix whose lower Cholesky factor is l.
std::vector<double> inverseFromFactor(const std::vector<double>& l, std::int32_t p);

// Nothing when R is not positive definite (its density is 0 there).
std::optional<double> logCorrelationTarget(const std::vector<double>& r, const std::vector<double>& crossProduct,
                                           std::int64_t n, std::int32_t p);

}  // namespace joint
