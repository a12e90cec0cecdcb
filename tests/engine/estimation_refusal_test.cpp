// The refusals both the one-pair run and each pair of the matrix meet, on
// hand-made margins: the first rule broken gives its sentence, in this order.
#include "engine/estimation_refusal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* name;
    std::int32_t n;
    std::int32_t kx, ky;
    double r;
    std::vector<std::int32_t> countX, countY;
    std::vector<double> cumX, cumY;
    const char* sentence;  // nullptr: the data go on to the chains
};

TEST(EstimationRefusal, TheFirstBrokenRuleIsNamedInTheReportsWords)
{
    const Case cases[] = {
        {"estimable", 4, 2, 3, 0.5, {2, 2}, {1, 2, 1}, {0.5}, {0.25, 0.75}, nullptr},
        // No cases outranks a single category.
        {"no cases", 0, 1, 1, kNaN, {}, {}, {}, {}, "The estimation cannot run: the data block has no cases."},
        {"second has one category", 3, 2, 1, kNaN, {1, 2}, {3}, {}, {},
         "The estimation cannot run: the second variable has only one category."},
        // All of the second variable in one declared category of three.
        {"codes all equal", 3, 2, 3, kNaN, {1, 2}, {0, 3, 0}, {1.0 / 3.0}, {0.0, 1.0},
         "The estimation cannot run: the correlation coefficient is not a number, because all codes of the "
         "second variable are equal."},
        {"not a number", 3, 2, 2, kNaN, {1, 2}, {2, 1}, {1.0 / 3.0}, {2.0 / 3.0},
         "The estimation cannot run: the correlation coefficient is not a number."},
        {"empty first category", 3, 3, 2, 0.5, {0, 1, 2}, {1, 2}, {0.0, 1.0 / 3.0}, {1.0 / 3.0},
         "The estimation cannot run: category 1 of the first variable has no cases."},
        {"empty last category", 3, 2, 3, 0.5, {1, 2}, {1, 2, 0}, {1.0 / 3.0}, {1.0 / 3.0, 1.0},
         "The estimation cannot run: category 3 of the second variable has no cases."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refused = engine::refuseEstimation(c.n, {c.kx, c.ky}, c.r, {c.countX, c.countY}, {c.cumX, c.cumY});
        if (c.sentence == nullptr) {
            EXPECT_FALSE(refused) << refused->message;
        } else {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->message, c.sentence);
        }
    }
}

}  // namespace
