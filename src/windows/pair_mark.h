// The mark after a pair's mean in the matrix view. A pair whose estimate or
// convergence draws a warning gets "!". A pair whose only warning is that its
// table is too sparse for the G² test's p-value gets the lighter "°": that
// warning leaves the estimate alone, and on a questionnaire of five-point
// items with a few hundred cases it applies to nearly every pair, where one
// mark for both would no longer pick out the pairs to look at.
#pragma once

#include <string>
#include <vector>

#include "diagnostics/warnings.h"

namespace windows {

std::string pairMark(const std::vector<diagnostics::Warning>& warnings);

// The mark of one warning, without the space: the one its pair gets when it
// is the pair's only warning. The cell's tooltip starts each warning's line
// with it, so that the tooltip explains the mark the cell shows.
std::string warningMark(const diagnostics::Warning& warning);

}  // namespace windows
