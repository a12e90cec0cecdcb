// Why two variables' data cannot go on to the thresholds and the chains.
// The one-pair run and each pair of the matrix refuse by the same rules, in
// the same order, so they are stated once here; texts::refusalLine
// (texts/refusal_text.h) words a refusal, the same sentence for both.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace engine {

// The kinds of refusal, with the values their sentences name; `variable` is
// 0 for the first variable, 1 for the second.
namespace refusal {

struct NoCases {
    bool operator==(const NoCases&) const = default;
};
struct OneCategory {
    int variable = 0;
    bool operator==(const OneCategory&) const = default;
};
// The correlation is not a number because every code of `variable` is the same.
struct EqualCodes {
    int variable = 0;
    bool operator==(const EqualCodes&) const = default;
};
struct CorrelationNotANumber {
    bool operator==(const CorrelationNotANumber&) const = default;
};
struct EmptyCategory {
    int variable = 0;
    std::int32_t category = 0;  // from 1
    bool operator==(const EmptyCategory&) const = default;
};
// The data stage could not hold the codes of `cases` cases.
struct CasesDoNotFit {
    std::int32_t cases = 0;
    bool operator==(const CasesDoNotFit&) const = default;
};

}  // namespace refusal

struct EstimationProblem {
    using Kind = std::variant<refusal::NoCases, refusal::OneCategory, refusal::EqualCodes,
                              refusal::CorrelationNotANumber, refusal::EmptyCategory, refusal::CasesDoNotFit>;
    Kind kind;
    bool operator==(const EstimationProblem&) const = default;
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
