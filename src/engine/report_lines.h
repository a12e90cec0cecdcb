// The report lines of the estimation and of a drawing pass, made from an
// analysis's numbers in the user's regional format. Both front ends write
// them, so a report has the same bytes whichever of them ran the analysis.
#pragma once

#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/exact_posterior.h"
#include "platform/number_text.h"

namespace engine {

// The five summary lines (the first one empty), numbers with five decimals.
std::vector<std::string> summaryLines(const MyMCMC::PosteriorSummary& s, const platform::RegionalSymbols& sym);

// The lines of an exact run after the data section: empty, the method line
// (where a run of the chains writes nothing), the five summary lines of the
// exact figures, and the MAP line, "Rho_MAP = " and the mode, with five
// decimals as the figures above it (a drawing pass's MAP is a grid point,
// written as such).
std::vector<std::string> exactSummaryLines(const ExactPosterior& p, const platform::RegionalSymbols& sym);

// The report's last line when the user stopped the run before it finished.
std::string stoppedLine();

// The three lines of one drawing pass: empty, the bandwidth, the MAP point.
std::vector<std::string> drawingPassLines(double kw, double rhoMap, const platform::RegionalSymbols& sym);

}  // namespace engine
