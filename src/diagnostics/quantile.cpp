/*
 * Interpolates between the two order statistics around a fractional rank counted from 1: four
 * values at p = 0.5 give rank 2.5, halfway between the second and the third.
 */
#include "diagnostics/quantile.h"

#include <cmath>

namespace diagnostics {

double quantileOfSorted(std::span<const double> sorted, double p)
{
    const double index = 1.0 + static_cast<double>(sorted.size() - 1) * p;
    const double lo = std::floor(index);
    const double hi = std::ceil(index);
    const double low = sorted[static_cast<std::size_t>(lo) - 1];
    const double high = sorted[static_cast<std::size_t>(hi) - 1];
    if (!(index > lo) || high == low)
        return low;
    const double h = index - lo;
    return (1.0 - h) * low + h * high;
}

}  // namespace diagnostics
