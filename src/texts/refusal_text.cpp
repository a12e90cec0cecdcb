/*
 * Turns an estimation refusal into one line in two steps. An inner function visits the problem's
 * kind and words the reason, then the public one puts the common opening before it. Numbers inside
 * the reason follow the regional symbols that the caller passes down.
 */
#include "texts/refusal_text.h"

#include <type_traits>

namespace texts {

namespace {

// Variables count from 0 here: 0 gives "first", and 1, like any other value, gives "second".
std::string variableWord(int variable) { return variable == 0 ? "first" : "second"; }

std::string why(const engine::EstimationProblem::Kind& kind, const platform::RegionalSymbols& symbols)
{
    namespace refusal = engine::refusal;
    return std::visit(
        [&symbols](const auto& k) -> std::string {
            using K = std::decay_t<decltype(k)>;
            // Discarded branches are not instantiated, so each may read fields that the other
            // kinds lack.
            if constexpr (std::is_same_v<K, refusal::NoCases>)
                return "the data block has no cases.";
            else if constexpr (std::is_same_v<K, refusal::OneCategory>)
                return "the " + variableWord(k.variable) + " variable has only one category.";
            else if constexpr (std::is_same_v<K, refusal::EqualCodes>)
                return "the correlation coefficient is not a number, because all codes of the "
                       + variableWord(k.variable) + " variable are equal.";
            else if constexpr (std::is_same_v<K, refusal::CorrelationNotANumber>)
                return "the correlation coefficient is not a number.";
            else if constexpr (std::is_same_v<K, refusal::EmptyCategory>)
                return "category " + platform::formatInteger(k.category, symbols) + " of the "
                       + variableWord(k.variable) + " variable has no cases.";
            else {
                // A kind added to the variant lands here and stops the build until it has a branch
                // of its own.
                static_assert(std::is_same_v<K, refusal::CasesDoNotFit>);
                return "the " + platform::formatInteger(k.cases, symbols) + " cases do not fit in memory.";
            }
        },
        kind);
}

}  // namespace

std::string refusalLine(const engine::EstimationProblem& problem, const platform::RegionalSymbols& symbols)
{
    return "The estimation cannot run: " + why(problem.kind, symbols);
}

}  // namespace texts
