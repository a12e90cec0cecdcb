// How long a matrix run will take, told before it starts (matrix::forecastRun
// times it): which chosen items are beyond an answer scale, and the run's
// time on its threads, with the user's symbols or the plain ones.
#pragma once

#include <string>
#include <vector>

#include "import/wide_items.h"
#include "platform/number_text.h"

namespace texts {

// "about 12 minutes", "about 40 seconds", "about 2.5 hours".
std::string durationText(double seconds, const platform::RegionalSymbols& symbols);

// "The chosen item age (57 categories) has more categories than an answer
// scale's 20: the run will take about 12 minutes on 8 threads."
std::string forecastText(const std::vector<import::WideItem>& wide, double seconds, int threads,
                         const platform::RegionalSymbols& symbols);

}  // namespace texts
