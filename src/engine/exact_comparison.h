// The chains' figures of a completed analysis beside the exact posterior of
// the same data set (engine/exact_posterior.h), each difference also in units
// of the chains' Monte Carlo error of that figure: a check of the chains
// against the answer they estimate, which their own convergence figures
// cannot make.
#pragma once

#include <optional>
#include <vector>

#include "diagnostics/diagnostics.h"

namespace engine {

class Analysis;

enum class ComparedFigure {
    mean,
    sd,
    q025,
    q25,
    q50,
    q75,
    q975,
    hpdLower,
    hpdUpper,
};

// A difference warns when it exceeds both limits: five Monte Carlo errors,
// and 1e-5, since the chains' own cell integrals carry errors up to about
// 1e-6 and a quantile's Monte Carlo error can be underestimated.
inline constexpr double kComparedErrors = 5.0;
inline constexpr double kComparedFloor = 1e-5;

struct FigureComparison {
    ComparedFigure figure = ComparedFigure::mean;
    double exact = 0.0;
    double chains = 0.0;
    double difference = 0.0;       // chains - exact
    // The chains' Monte Carlo error of the figure: undefined where the draws
    // leave it so, and for the HPD interval's ends, which have no estimate
    // (the level they sit at moves with the draws, so the error of a
    // quantile at that level understates theirs).
    std::optional<double> mcse;
    std::optional<double> errors;  // difference / mcse, where mcse > 0
    bool warns = false;            // by the rule above; never without an mcse
};

FigureComparison compareFigure(ComparedFigure figure, double exact, double chains, std::optional<double> mcse);

// The figures the report and the diagnostics give (mean, standard deviation,
// the report's quantiles, the HPD interval), in that order, against those of
// computeExactPosterior(analysis.data()). `figures` are diagnose(analysis).
// Needs results (std::logic_error otherwise). Costs a few milliseconds.
std::vector<FigureComparison> compareWithExact(const Analysis& analysis, const diagnostics::Diagnostics& figures);

}  // namespace engine
