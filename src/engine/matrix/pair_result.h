// What the matrix keeps of one pair of items: the figures of its posterior,
// or why it has none. Figures that are undefined or not computed are NaN.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/diagnostics/diagnostics.h"
#include "engine/diagnostics/warnings.h"

namespace matrix {

inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

enum class PairStatus {
    estimated,     // every figure below comes from a finished analysis
    notEstimable,  // the data refuse the analysis (an empty end category, too few cases)
    failed,        // the analysis broke off; the message says where
    cancelled,     // stopped before it finished; nothing of it is kept
};

struct PairFigures {
    double mean = kUndefined;
    double sd = kUndefined;
    double q025 = kUndefined;
    double q25 = kUndefined;
    double q50 = kUndefined;
    double q75 = kUndefined;
    double q975 = kUndefined;
    double hpdLower = kUndefined;
    double hpdUpper = kUndefined;
    double map = kUndefined;
    double rhat = kUndefined;
    double essBulk = kUndefined;
    double essTail = kUndefined;
    double mlEstimate = kUndefined;
    double mlSe = kUndefined;
    double g2 = kUndefined;
    double df = kUndefined;
    double pValue = kUndefined;
};

struct PairResult {
    std::size_t first = 0;   // item indices, first < second
    std::size_t second = 0;
    std::int32_t N = 0;      // complete cases
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    PairStatus status = PairStatus::cancelled;
    std::string message;     // the one-pair run's sentence when not estimated
    PairFigures figures;
    std::vector<engine::diagnostics::Warning> warnings;
    std::vector<double> draws;  // the pooled draws, ascending; empty unless estimated
    // Kept with the draws: each main chain's states after its start, and the
    // diagnostics in full, for a view of the pair.
    std::vector<std::vector<double>> chains;
    std::optional<engine::diagnostics::Diagnostics> diagnostics;
};

const char* statusName(PairStatus s);

}  // namespace matrix
