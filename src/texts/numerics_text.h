// The sentences for the failures of the numerical units. Those units carry
// the values that failed, never text: the words and the regional notation of
// the numbers belong to the front end that shows them.
#pragma once

#include <string>

#include "platform/number_text.h"

namespace texts {

// "Invalid parameter value error...a = -1   b = 2": the gamma variate's shape
// and scale (rnp2to191::InvalidParameterError) in the user's notation.
std::string invalidParameterText(double a, double b, const platform::RegionalSymbols& symbols);

// The root finder's bracket that does not straddle its level.
std::string bracketErrorText();

}  // namespace texts
