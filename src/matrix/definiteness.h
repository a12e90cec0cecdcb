// Whether the matrix of posterior means is a correlation matrix a factor
// analysis can use: its smallest eigenvalue (Eigen), and when that is not
// positive, the pairs that pull it below zero. Nothing is smoothed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "matrix/matrix_run.h"
#include "platform/number_text.h"

namespace matrix {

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

// Uses the estimated pairs only. When some are missing, items are dropped,
// the one with the most missing pairs first, until every remaining pair has
// its estimate.
DefinitenessCheck checkDefiniteness(const MatrixRun& run, std::size_t items);

// Plain sentences for the user: what was checked, the result, what pulls it.
// The eigenvalue is written with `symbols`: the plain ones in the files and
// on the terminal, the user's in the matrix view beside its other figures.
std::string describeDefiniteness(const DefinitenessCheck& check, const std::vector<std::string>& names,
                                 const platform::RegionalSymbols& symbols = {});

}  // namespace matrix
