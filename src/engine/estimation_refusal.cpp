/*
 * Tests the data in a fixed order and returns the first reason found, or no value when the
 * estimation may go on. The order matters: the early returns for no cases and for too few
 * categories mean that the later tests can rely on filled counts and proportions.
 */
#include "engine/estimation_refusal.h"

#include <algorithm>
#include <cmath>

#include "platform/number_text.h"

namespace engine {

namespace {

const char* variableWord(int which) { return which == 0 ? "first" : "second"; }

EstimationProblem cannotRun(const std::string& why) { return {cannotRunSentence(why)}; }

}  // namespace

std::string cannotRunSentence(const std::string& why) { return "The estimation cannot run: " + why; }

std::optional<EstimationProblem> refuseEstimation(std::int32_t n, std::array<std::int32_t, 2> k, double r,
                                                  std::array<std::span<const std::int32_t>, 2> counts,
                                                  std::array<std::span<const double>, 2> cums)
{
    if (n == 0)
        return cannotRun("the data block has no cases.");
    for (int v = 0; v < 2; ++v)
        if (k[v] < 2)
            return cannotRun(std::string("the ") + variableWord(v) + " variable has only one category.");
    if (!std::isfinite(r)) {
        // A count equal to n means that one code holds all the cases, which names the variable to
        // blame.
        for (int v = 0; v < 2; ++v)
            if (std::find(counts[v].begin(), counts[v].end(), n) != counts[v].end())
                return cannotRun("the correlation coefficient is not a number, because all codes of the "
                                 + std::string(variableWord(v)) + " variable are equal.");
        return cannotRun("the correlation coefficient is not a number.");
    }
    for (int v = 0; v < 2; ++v)
        for (double c : cums[v])
            if (!(c > 0.0 && c < 1.0)) {
                // Counts 0, 4, 6 start with a proportion of 0, so category 1 is named; counts 4,
                // 6, 0 reach 1 early, so the last one is. An empty middle category only repeats a
                // proportion and passes.
                const std::int32_t category = c < 1.0 ? 1 : k[v];
                return cannotRun("category " + platform::formatInteger(category, platform::userSymbols())
                                 + " of the " + variableWord(v) + " variable has no cases.");
            }
    return std::nullopt;
}

}  // namespace engine
