// The words and number texts of the diagnostics, shared by the windows and
// the command line: the core gives kinds and figures, the sentences are made
// here once so that both front ends say the same thing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "engine/method.h"
#include "platform/number_text.h"

namespace texts {

// A figure the draws leave undefined reads as this word, never as NaN.
inline constexpr const char* kUndefined = "undefined";

// One line of the figures table: what it is and its value as text.
struct FigureRow {
    std::string label;
    std::string value;
};

// Fixed decimals, or kUndefined.
std::string figure(const std::optional<double>& value, int decimals, const platform::RegionalSymbols& symbols);

// The figures in the order of the guide: convergence, Monte Carlo errors,
// the chains, the intervals, the model check.
std::vector<FigureRow> figureRows(const diagnostics::Diagnostics& d, const platform::RegionalSymbols& symbols);

// One or two sentences per warning: what was seen and what it means for the
// result.
std::string warningText(const diagnostics::Warning& w, const platform::RegionalSymbols& symbols);

// The likelihood-ratio test in one line: "G2 = 24.697, df = 15, p = 0.0542",
// or that a 2 x 2 table leaves no degrees of freedom.
std::string modelTestText(const diagnostics::ModelFit& fit, const platform::RegionalSymbols& symbols);

// A machine name of each warning kind, for files that scripts read
// ("rhat_high", "bulk_ess_low", ...).
std::string warningKindName(diagnostics::WarningKind kind);

// The posterior summary a run ends with, a few lines for a terminal: the
// estimate and both intervals, R-hat and the effective sample sizes (by the
// exact method, that it has no chains instead), the ML estimate and the
// model test, then the warnings (or that there are none).
std::vector<std::string> runSummaryLines(const diagnostics::Diagnostics& d, double lower95, double upper95,
                                         const platform::RegionalSymbols& symbols,
                                         engine::Method method = engine::Method::mcmc);

}  // namespace texts
