// One element of R changed, r_ij -> r_ij + delta, with R^-1 = Q kept: the
// change is the symmetric rank-two term delta (e_i e_j' + e_j e_i'), so
//   |R'| = |R| m,  m = (1 + delta q_ij)^2 - delta^2 q_ii q_jj,
//   Q'   = Q - W G W',  W = (q_i, q_j), G = (I + C W'U)^-1 C,
// with C = ((0, delta), (delta, 0)), and the change of the log density of
// correlation_target.h costs O(p^2) instead of a factorisation's O(p^3).
// m is concave in delta and 1 at 0, so m > 0 keeps R' positive definite.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace joint {

struct ElementStep {
    double logDifference = 0.0;  // log density at R' minus that at R
    double g11 = 0.0;            // G, symmetric
    double g12 = 0.0;
    double g22 = 0.0;
};

// Nothing when R' is not positive definite. q is R^-1 and a the latent
// cross-product matrix, p x p row after row, for n cases.
std::optional<ElementStep> elementStep(const std::vector<double>& q, const std::vector<double>& a, std::int64_t n,
                                       std::int32_t p, std::int32_t i, std::int32_t j, double delta);

// Q becomes R'^-1 of the step.
void applyElementStep(std::vector<double>& q, std::int32_t p, std::int32_t i, std::int32_t j, const ElementStep& step);

}  // namespace joint
