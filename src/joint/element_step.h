// One element of R changed, r_ij -> r_ij + delta, with Q = R^-1 and AQ kept
// (A the latent cross-product matrix): the change is the symmetric rank-two
// term delta (e_i e_j' + e_j e_i'), so
//   |R'| = |R| m,  m = (1 + delta q_ij)^2 - delta^2 q_ii q_jj,
//   Q'   = Q - W G W',  W = (q_i, q_j), G = (I + C W'U)^-1 C,
// with C = ((0, delta), (delta, 0)). tr(A Q') - tr(A Q) = -tr(G W'AW), and
// W'AW comes from the columns i and j of Q and of AQ, so a proposal costs
// O(p) and only an accepted one the O(p^2) update of Q and AQ.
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

// R^-1 and A R^-1, p x p row after row, for n cases' latent values.
struct InverseState {
    std::vector<double> q;
    std::vector<double> aq;
};

InverseState inverseState(std::vector<double> q, const std::vector<double>& a, std::int32_t p);

// Nothing when R' is not positive definite.
std::optional<ElementStep> elementStep(const InverseState& state, std::int64_t n, std::int32_t p, std::int32_t i,
                                       std::int32_t j, double delta);

// Q and AQ become those of the step's R'.
void applyElementStep(InverseState& state, std::int32_t p, std::int32_t i, std::int32_t j, const ElementStep& step);

}  // namespace joint
