// The mark after a pair's mean in the matrix view. A pair whose estimate or
// convergence draws a warning gets "!". A pair whose only warning is that its
// table is too sparse for the G² test's p-value gets the lighter "°": that
// warning leaves the estimate alone, and on a questionnaire of five-point
// items with a few hundred cases it applies to nearly every pair, where one
// mark for both would no longer pick out the pairs to look at.
#pragma once

#include <string>
#include <vector>

#include "engine/diagnostics/warnings.h"

namespace windows {

std::string pairMark(const std::vector<engine::diagnostics::Warning>& warnings);

}  // namespace windows
