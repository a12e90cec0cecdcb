// Tick values for a plot's axis: round numbers, 1, 2 or 5 times a power of
// ten apart, so that a reader can take values off the axis at a glance.
#pragma once

#include <vector>

namespace pictures {

// The least step of 1, 2 or 5 times a power of ten that splits `range`
// into at most `maxIntervals` steps (1 for an empty or invalid range).
double roundStep(double range, int maxIntervals);

// The multiples of roundStep(hi - lo, maxIntervals) from lo to hi, both
// included; each is formed as a whole number times the step, so the
// values carry no sum of rounding errors.
std::vector<double> roundTicks(double lo, double hi, int maxIntervals);

}  // namespace pictures
