// The highest posterior density interval of a set of draws as R's
// coda::HPDinterval computes it (coda 0.19): among the intervals between
// sorted draws i and i + gap, gap = round(n prob) kept within 1..n - 1, the
// narrowest, the first one on ties. It holds gap + 1 of the n draws.
#pragma once

#include <optional>
#include <span>

namespace diagnostics {

struct Interval {
    double lower = 0.0;
    double upper = 0.0;
};

// Undefined for fewer than two draws. The draws need not be sorted.
std::optional<Interval> hpdInterval(std::span<const double> draws, double prob = 0.95);

}  // namespace diagnostics
