// What the matrix keeps of one pair of items: the figures of its posterior,
// or why it has none. A figure that is undefined or not computed is empty,
// and the files write it as an empty field or null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "diagnostics/warnings.h"
#include "engine/method.h"

namespace matrix {

enum class PairStatus {
    estimated,     // every figure below comes from a finished analysis
    notEstimable,  // the data refuse the analysis (an empty end category, too few cases)
    failed,        // the analysis broke off; the message says where
    cancelled,     // stopped before it finished; nothing of it is kept
};

struct PairFigures {
    std::optional<double> mean;
    std::optional<double> sd;
    std::optional<double> q025;
    std::optional<double> q25;
    std::optional<double> q50;
    std::optional<double> q75;
    std::optional<double> q975;
    std::optional<double> hpdLower;
    std::optional<double> hpdUpper;
    std::optional<double> map;
    std::optional<double> rhat;
    std::optional<double> essBulk;
    std::optional<double> essTail;
    std::optional<double> mlEstimate;
    std::optional<double> mlSe;
    std::optional<double> g2;
    std::optional<double> df;
    std::optional<double> pValue;
};

struct PairResult {
    std::size_t first = 0;   // item indices, first < second
    std::size_t second = 0;
    std::int32_t N = 0;      // complete cases
    std::int32_t Kx = 0;
    std::int32_t Ky = 0;
    PairStatus status = PairStatus::cancelled;
    std::optional<std::string> message;  // the one-pair run's sentence when not estimated; none when estimated
    engine::Method method = engine::Method::mcmc;  // how the figures were computed
    PairFigures figures;
    std::vector<diagnostics::Warning> warnings;
    std::vector<double> draws;  // the pooled draws, ascending; empty unless estimated
    // Kept with the draws: each main chain's states after its start, and the
    // diagnostics in full, for a view of the pair.
    std::vector<std::vector<double>> chains;
    std::optional<diagnostics::Diagnostics> diagnostics;
};

const char* statusName(PairStatus s);

// The row's figures that come from a pair's diagnostics: the HPD interval,
// R-hat, the effective sample sizes and the ML fit. The posterior summary
// (mean, quantiles, MAP) is the caller's, as each model computes it.
void setDiagnosedFigures(PairFigures& f, const diagnostics::Diagnostics& d);

}  // namespace matrix
