// The sentences for a fault in the analysis run's input data file, one per
// kind of engine::InputProblem, as the windows and the command line show
// them and the report ends with them.
#pragma once

#include <string>

#include "engine/input_problem.h"
#include "platform/number_text.h"

namespace texts {

// What is wrong, without the file: "this data line has fewer than three
// fields (a case label and two codes)". Declared counts of categories take
// the user's notation.
std::string inputProblemText(const engine::InputProblem& p, const platform::RegionalSymbols& symbols);

// "<file>, line <n>: <problem>", or "<file>: <problem>" about the file as a
// whole.
std::string describeInputProblem(const std::string& path, const engine::InputProblem& p,
                                 const platform::RegionalSymbols& symbols);

// "The input data file changed while it was read: <file>, line <n>: ...",
// the report's last line for a file that changed between the passes.
std::string inputChangedLine(const std::string& path, const engine::InputProblem& p,
                             const platform::RegionalSymbols& symbols);

}  // namespace texts
