// All figures of one analysis's diagnostics from plain inputs: each main
// chain's draws and acceptance count, and the table with its thresholds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "diagnostics/hpd_interval.h"
#include "diagnostics/model_fit.h"
#include "diagnostics/warnings.h"

namespace diagnostics {

struct ChainRun {
    std::span<const double> draws;  // the states after the start, in order
    std::int32_t accepted = 0;      // accepted proposals
    std::int32_t proposals = 0;     // iterations run
};

struct ChainFigures {
    std::optional<double> acceptance;  // undefined without proposals
    double mean = 0.0;
};

// An empty optional is a figure that these draws do not define (chains that
// never moved): shown as such, never as a number.
struct Diagnostics {
    std::optional<double> rhat;
    std::optional<double> essBulk;
    std::optional<double> essTail;
    std::optional<double> mcseMean;
    std::optional<double> mcseQ025;
    std::optional<double> mcseQ975;
    double mean = 0.0;
    std::optional<double> sd;  // divisor n - 1; undefined below two draws
    std::optional<Interval> hpd;
    std::vector<ChainFigures> chains;
    ModelFit fit;
    // Subintervals the quadrature accepted at its depth limit without meeting
    // its accuracy, over the chains' likelihoods when the caller counted them.
    // A figure, not a warning: a few such pieces occur in most tables, each
    // still the sum of two 9-point rules on a short interval.
    std::int64_t chainDepthLimitHits = 0;
    std::vector<Warning> warnings;
};

// The chains must be of one length with at least one draw each
// (std::invalid_argument otherwise); the table as fitModel needs it.
Diagnostics diagnose(std::span<const ChainRun> chains, const TableData& table,
                     std::int64_t chainDepthLimitHits = 0);

// The same with the table's fit already made (fitModel), for a caller that
// needs the fit before the chains run.
Diagnostics diagnose(std::span<const ChainRun> chains, const ModelFit& fit, std::int64_t chainDepthLimitHits = 0);

// The warnings that the figures call for, in a fixed order.
std::vector<Warning> warningsFor(const Diagnostics& d);

// Those of them about the model's fit alone, in the same order.
std::vector<Warning> fitWarnings(const ModelFit& fit);

}  // namespace diagnostics
