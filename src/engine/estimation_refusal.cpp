/*
 * Tests the numbers from the coarsest condition to the finest and returns the first refusal that
 * applies.
 */
#include "engine/estimation_refusal.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<EstimationProblem> refuseEstimation(std::int32_t n, std::array<std::int32_t, 2> k, double r,
                                                  std::array<std::span<const std::int32_t>, 2> counts,
                                                  std::array<std::span<const double>, 2> cums)
{
    if (n == 0)
        return EstimationProblem{refusal::NoCases{}};
    for (int v = 0; v < 2; ++v)
        if (k[v] < 2)
            return EstimationProblem{refusal::OneCategory{v}};
    if (!std::isfinite(r)) {
        // A category that holds all n cases, as in counts 0, 50, 0 with n = 50, leaves the
        // variable without variance.
        for (int v = 0; v < 2; ++v)
            if (std::find(counts[v].begin(), counts[v].end(), n) != counts[v].end())
                return EstimationProblem{refusal::EqualCodes{v}};
        return EstimationProblem{refusal::CorrelationNotANumber{}};
    }
    // Counts 0, 3, 7 give 0 and 0.3, so category 1 is named; 4, 6, 0 give 0.4 and 1, so category 3
    // is. An empty inner category passes: 4, 0, 6 give 0.4 twice.
    for (int v = 0; v < 2; ++v)
        for (double c : cums[v])
            if (!(c > 0.0 && c < 1.0))
                return EstimationProblem{refusal::EmptyCategory{v, c < 1.0 ? 1 : k[v]}};
    return std::nullopt;
}

}  // namespace engine
