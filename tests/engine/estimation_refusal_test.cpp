// The refusals both the one-pair run and each pair of the matrix meet, on
// hand-made margins: the first rule broken is named, with its values, in
// this order (tests/texts/refusal_text_test.cpp shows their sentences).
#include "engine/estimation_refusal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

namespace refusal = engine::refusal;
using engine::EstimationProblem;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* name;
    std::int32_t n;
    std::int32_t kx, ky;
    double r;
    std::vector<std::int32_t> countX, countY;
    std::vector<double> cumX, cumY;
    std::optional<EstimationProblem> refusal;  // none: the data go on to the chains
};

TEST(EstimationRefusal, TheFirstBrokenRuleIsNamedWithItsValues)
{
    const Case cases[] = {
        {"estimable", 4, 2, 3, 0.5, {2, 2}, {1, 2, 1}, {0.5}, {0.25, 0.75}, std::nullopt},
        // No cases outranks a single category.
        {"no cases", 0, 1, 1, kNaN, {}, {}, {}, {}, EstimationProblem{refusal::NoCases{}}},
        {"second has one category", 3, 2, 1, kNaN, {1, 2}, {3}, {}, {}, EstimationProblem{refusal::OneCategory{1}}},
        // All of the second variable in one declared category of three.
        {"codes all equal", 3, 2, 3, kNaN, {1, 2}, {0, 3, 0}, {1.0 / 3.0}, {0.0, 1.0},
         EstimationProblem{refusal::EqualCodes{1}}},
        {"not a number", 3, 2, 2, kNaN, {1, 2}, {2, 1}, {1.0 / 3.0}, {2.0 / 3.0},
         EstimationProblem{refusal::CorrelationNotANumber{}}},
        {"empty first category", 3, 3, 2, 0.5, {0, 1, 2}, {1, 2}, {0.0, 1.0 / 3.0}, {1.0 / 3.0},
         EstimationProblem{refusal::EmptyCategory{0, 1}}},
        {"empty last category", 3, 2, 3, 0.5, {1, 2}, {1, 2, 0}, {1.0 / 3.0}, {1.0 / 3.0, 1.0},
         EstimationProblem{refusal::EmptyCategory{1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = engine::refuseEstimation(c.n, {c.kx, c.ky}, c.r, {c.countX, c.countY}, {c.cumX, c.cumY});
        EXPECT_EQ(refused, c.refusal);
    }
}

}  // namespace
