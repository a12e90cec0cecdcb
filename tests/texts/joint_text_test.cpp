// Each refusal of the joint model as the user reads it, the file first; the
// matrix's and the front ends' tests show which items give which.
#include "texts/joint_text.h"

#include <gtest/gtest.h>

namespace {

TEST(JointText, EachRefusalNamesTheFileAndWhatTheModelCannotTake)
{
    EXPECT_EQ(texts::jointRefusalText("/d/q.csv", joint::refusal::TooManyItems{201}),
              "/d/q.csv: 201 items; the joint model takes at most 200. Use --model pairwise for more.");
    EXPECT_EQ(texts::jointRefusalText("/d/q.csv", joint::refusal::SingleCategory{"q 7"}),
              "/d/q.csv: item q 7 has only one category; the joint model needs two in every item.");
}

}  // namespace
