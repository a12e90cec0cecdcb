/*
 * Checks how the proposal's scale factor follows from a tuning cycle's acceptance rate, and when
 * another cycle is requested. Rates from 0.3 to 0.5, both bounds included, keep the scale.
 */
#include "sampler/proposal_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    int accepted;        // of 2000
    double factor;       // 1 + 18 (rate - 0.5) above, 1 / (1 + 30 (0.3 - rate)) below
    bool anotherCycle;
};

TEST(ScaleSgm, FactorsAndCycleRequestsOverTheRates)
{
    const Case cases[] = {
        {0, 0.1, true},          {200, 1.0 / 7.0, true}, {400, 0.25, true},
        {599, 200.0 / 203.0, true}, {600, 1.0, false},   {1000, 1.0, false},
        {1001, 1.009, true},     {1200, 2.8, true},      {1500, 5.5, true},
        {2000, 10.0, true},
    };
    for (const Case& c : cases) {
        // Starting at 7 shows that a request adds one instead of setting a fixed value.
        std::int32_t ck = 7;
        const double f = MyMCMC::scale_sgm(static_cast<double>(c.accepted) / 2000.0, ck);
        EXPECT_NEAR(f, c.factor, 1e-12 * c.factor) << c.accepted << " of 2000";
        EXPECT_EQ(ck, c.anotherCycle ? 8 : 7) << c.accepted << " of 2000";
    }
}

TEST(ScaleSgm, RateThatIsNotANumberKeepsTheScaleAndEndsTheTuning)
{
    // NaN compares false with either bound, so it is expected to act like a rate in range.
    std::int32_t ck = 0;
    EXPECT_EQ(MyMCMC::scale_sgm(std::numeric_limits<double>::quiet_NaN(), ck), 1.0);
    EXPECT_EQ(ck, 0);
}

}  // namespace
