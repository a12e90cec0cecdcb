/*
 * Checks the cut points that joint::observedThresholds derives from coded answers. Each is
 * compared with a normal quantile computed here, so the expected values share no code with the
 * function tested.
 */
#include "joint/joint_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The normal quantile by bisection of erfc, independent of the engine's.
double quantile(double p)
{
    // The root is bracketed by [-10, 10]; 200 halvings go past double precision, so no convergence
    // test is needed.
    double lo = -10.0;
    double hi = 10.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2.0;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2.0;
}

TEST(ObservedThresholds, ComeFromEachItemsObservedAnswersOnly)
{
    joint::JointData data;
    data.cases = 8;
    data.categories = {3, 2};
    // Item 0: 2 ones, 3 twos, 1 three among 6 answers; item 1: 1 one, 6 twos.
    data.codes = {{1, 2, 0, 2, 3, 1, 0, 2}, {2, 2, 2, 1, 0, 2, 2, 2}};
    const auto t = joint::observedThresholds(data);
    ASSERT_EQ(t.size(), 2U);
    ASSERT_EQ(t[0].size(), 2U);
    ASSERT_EQ(t[1].size(), 1U);
    // Cumulative shares of the 6 observed answers: 2/6, then (2 + 3)/6. Dividing by all 8 cases
    // would count the zeros.
    EXPECT_NEAR(t[0][0], quantile(2.0 / 6.0), 1e-9);
    EXPECT_NEAR(t[0][1], quantile(5.0 / 6.0), 1e-9);
    EXPECT_NEAR(t[1][0], quantile(1.0 / 7.0), 1e-9);
}

TEST(ObservedThresholds, RefuseACategoryWithoutAnswersAndCodesOutOfRange)
{
    joint::JointData data;
    data.cases = 3;
    data.categories = {3};
    data.codes = {{1, 3, 3}};
    EXPECT_THROW(joint::observedThresholds(data), std::invalid_argument);
    data.codes = {{1, 2, 4}};
    EXPECT_THROW(joint::observedThresholds(data), std::invalid_argument);
}

}  // namespace
