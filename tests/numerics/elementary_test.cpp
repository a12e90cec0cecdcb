// The shared constants are the values the formulas computed when they wrote
// them out: a different last bit would change every later draw.
#include "numerics/elementary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Elementary, ConstantsAreTheRoundedValues)
{
    EXPECT_EQ(cmmn::kTwoPi, 2.0 * std::numbers::pi);
    EXPECT_EQ(cmmn::kSqrtTwoPi, std::sqrt(cmmn::kTwoPi));
    // long double has more digits: the double is the nearest to sqrt(2 pi).
    const long double exact = std::sqrt(2.0L * std::numbers::pi_v<long double>);
    EXPECT_LE(std::fabs(static_cast<long double>(cmmn::kSqrtTwoPi) - exact),
              std::nextafter(cmmn::kSqrtTwoPi, 3.0) - cmmn::kSqrtTwoPi);
}

TEST(Elementary, SquareIsOneProduct)
{
    for (double v : {-3.0, 0.1, 1e200, -1e-170})
        EXPECT_EQ(cmmn::sqr(v), v * v);
}

}  // namespace
