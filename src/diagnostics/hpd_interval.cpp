/*
 * Sorts a copy of the draws and slides a window of fixed count over it to find the narrowest
 * interval, in one pass after the sort.
 */
#include "diagnostics/hpd_interval.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace diagnostics {

std::optional<Interval> hpdInterval(std::span<const double> draws, double prob)
{
    const std::size_t n = draws.size();
    if (n < 2)
        return std::nullopt;
    std::vector<double> sorted(draws.begin(), draws.end());
    std::sort(sorted.begin(), sorted.end());
    // R's round() takes halves to even, as nearbyint does in the default
    // rounding mode.
    const double wanted = std::nearbyint(static_cast<double>(n) * prob);
    // Ten draws at 0.95 want 9.5, rounded to 10 and clamped to 9, the whole range; unclamped,
    // sorted[gap] would read past the end.
    const std::size_t gap = static_cast<std::size_t>(std::clamp(wanted, 1.0, static_cast<double>(n - 1)));
    std::size_t best = 0;
    double bestWidth = sorted[gap] - sorted[0];
    for (std::size_t i = 1; i + gap < n; ++i) {
        const double width = sorted[i + gap] - sorted[i];
        if (width < bestWidth) {
            bestWidth = width;
            best = i;
        }
    }
    return Interval{sorted[best], sorted[best + gap]};
}

}  // namespace diagnostics
