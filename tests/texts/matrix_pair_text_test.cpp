// The rows of a stopped matrix run say whether the stop came while the pair
// ran or before it began; the matrix's tests show which pairs get which.
#include "texts/matrix_pair_text.h"

#include <gtest/gtest.h>

namespace {

TEST(MatrixPairText, StoppedPairsSayWhenTheStopCame)
{
    EXPECT_EQ(texts::pairStoppedWhileRunningText(), "The analysis was stopped before this pair was finished.");
    EXPECT_EQ(texts::pairStoppedBeforeStartText(), "The analysis was stopped before this pair was started.");
}

}  // namespace
