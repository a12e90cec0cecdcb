// Why a pair of the matrix has no figures when the run was stopped, as its
// row in the matrix's files and the matrix view say (matrix::PairResult's
// message). The refusals and failures of a pair are the one-pair run's
// words (texts/estimation_text.h).
#pragma once

#include <string>

namespace texts {

// A pair the stop reached while it ran.
std::string pairStoppedWhileRunningText();

// A pair whose analysis had not begun when the run was stopped.
std::string pairStoppedBeforeStartText();

}  // namespace texts
