// Why two variables' data cannot go on to the thresholds and the chains.
// The one-pair run and each pair of the matrix refuse by the same rules, in
// the same order and with the same sentences, so they are stated once here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// "The estimation cannot run: " and `why`, the report's line for any refusal.
std::string cannotRunSentence(const std::string& why);

struct EstimationProblem {
    std::string message;  // the whole sentence for the user, as the report writes it
};

// `n` cases, `k` categories per variable, the correlation `r` of the codes,
// each variable's counts of codes 1..k and its running proportions below the
// last category (both may be empty when k < 2 or n == 0). The quantile
// function has no root at 0, 1 or NaN, the cell table needs two categories
// per variable, and a NaN correlation cannot start a chain.
std::optional<EstimationProblem> refuseEstimation(std::int32_t n, std::array<std::int32_t, 2> k, double r,
                                                  std::array<std::span<const std::int32_t>, 2> counts,
                                                  std::array<std::span<const double>, 2> cums);

}  // namespace engine
