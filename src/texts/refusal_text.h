// The sentence for data the estimation refuses (engine::EstimationProblem,
// engine/estimation_refusal.h): the one-pair report's last line, the
// windows' and the command line's message, and a matrix pair's message.
#pragma once

#include <string>

#include "engine/estimation_refusal.h"
#include "platform/number_text.h"

namespace texts {

// "The estimation cannot run: category 3 of the second variable has no
// cases.", its numbers in the user's notation.
std::string refusalLine(const engine::EstimationProblem& problem, const platform::RegionalSymbols& symbols);

}  // namespace texts
