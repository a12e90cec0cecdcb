// The chains' figures beside the exact posterior in words and number texts,
// for the diagnostics window: a row per figure and a sentence per figure
// that strays, or one that says none does.
#pragma once

#include <string>
#include <vector>

#include "engine/exact_comparison.h"
#include "platform/number_text.h"

namespace texts {

struct ComparisonRow {
    std::string label;
    std::string exact;
    std::string chains;
    std::string difference;  // signed: chains minus exact
    std::string mcse;        // the chains' Monte Carlo error, or why there is none
    std::string errors;      // the difference in Monte Carlo errors, signed
    bool warns = false;
};

// What the table of the comparison is, in one line above it.
std::string comparisonHeading();

// The figure's name, as a row label and inside a sentence.
std::string comparedFigureName(engine::ComparedFigure figure);

std::vector<ComparisonRow> comparisonRows(const std::vector<engine::FigureComparison>& rows,
                                          const platform::RegionalSymbols& symbols);

// The sentence of one figure that warns: both values, the difference, its
// size in Monte Carlo errors and what it means.
std::string comparisonWarningText(const engine::FigureComparison& row, const platform::RegionalSymbols& symbols);

// One sentence per figure that warns, or, when none does, one that says the
// chains agree; either way last the note that the HPD ends have no error.
std::vector<std::string> comparisonVerdict(const std::vector<engine::FigureComparison>& rows,
                                           const platform::RegionalSymbols& symbols);

}  // namespace texts
