/*
 * Chooses the values to mark on an axis: a 1-2-5 step is derived from the range, then its whole
 * multiples are walked from end to end.
 */
#include "pictures/axis_ticks.h"

#include <cmath>

namespace pictures {

double roundStep(double range, int maxIntervals)
{
    if (!(range > 0.0) || !std::isfinite(range) || maxIntervals < 1)
        return 1.0;
    const double raw = range / maxIntervals;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // For range 7 and 5 intervals raw is 1.4 and power 1, so 2 is returned; the tolerance absorbs
    // rounding in raw.
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw * (1.0 - 1e-12))
            return m * power;
    return 10.0 * power;
}

std::vector<double> roundTicks(double lo, double hi, int maxIntervals)
{
    std::vector<double> ticks;
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    const double step = roundStep(hi - lo, maxIntervals);
    // A tick within a millionth of a step of an end still counts as inside.
    const double slack = step * 1e-6;
    for (double k = std::ceil((lo - slack) / step); k * step <= hi + slack; ++k)
        ticks.push_back(k * step == 0.0 ? 0.0 : k * step);  // no -0
    return ticks;
}

}  // namespace pictures
