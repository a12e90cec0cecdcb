// Quantiles of sorted draws as R's quantile() computes them by default
// (type 7: linear interpolation between order statistics (n - 1) p + 1).
#pragma once

#include <span>

namespace diagnostics {

// `sorted` ascending and not empty, 0 <= p <= 1. When the two order
// statistics are equal their value is returned exactly, as R does.
double quantileOfSorted(std::span<const double> sorted, double p);

}  // namespace diagnostics
