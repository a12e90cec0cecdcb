// Whether a matrix of pairwise correlations is one a factor analysis can
// use: its smallest eigenvalue (Eigen), and when that is not positive, the
// pairs that pull it below zero. Nothing is smoothed. Pairs without an
// estimate are left out by dropping items until every pair left has one.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace diagnostics {

struct PullingPair {
    std::size_t first = 0;
    std::size_t second = 0;
    double share = 0.0;  // its term r_ij v_i v_j of the smallest eigenvalue (negative)
};

struct DefinitenessCheck {
    std::vector<std::size_t> covered;     // items of the checked matrix
    std::vector<std::size_t> leftOut;     // items dropped because some of their pairs have no estimate
    std::size_t missingPairs = 0;
    std::optional<double> smallestEigenvalue;  // none when fewer than two items could be checked
    bool positiveDefinite = false;
    std::vector<PullingPair> pulling;     // most negative share first, at most five
};

inline constexpr std::size_t kPullingPairsNamed = 5;

// `correlations` holds the pairs of `items` items in their order (0-1, 0-2,
// ..., 1-2, ...), empty for a pair without an estimate. When some are
// missing, items are dropped, the one with the most missing pairs first,
// until every remaining pair has its estimate.
DefinitenessCheck checkDefiniteness(std::span<const std::optional<double>> correlations, std::size_t items);

}  // namespace diagnostics
