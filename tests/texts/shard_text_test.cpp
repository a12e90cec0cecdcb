// Each reason a merge gives for a file that is no whole shard file, from the
// values its kind carries; the merge puts the file before it
// (tests/cli/matrix_shard_test.cpp shows one in a merge's message).
#include "texts/shard_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShardText, EachReasonSaysWhatIsWrongWithItsValues)
{
    const struct {
        std::string reason;
        const char* expected;
    } rows[] = {
        {texts::shardNotJsonReason(), "it is not a whole JSON document (a file cut short, or another kind of file)"},
        {texts::shardNotAShardReason(), "it is not a shard file of a matrix"},
        {texts::shardChecksumReason(), "its content does not match its checksum: the file was changed or damaged"},
        {texts::shardNumberReason(5, 5), "it calls itself shard 5 of 5"},
        {texts::shardNotANumberReason("0,5"), "it is damaged: \"0,5\" is not a number"},
        {texts::shardPairOutsideReason(2, 4, 4), "it is damaged: a pair names items 2 and 4 of 4"},
        {texts::shardStatusReason("cancelled"), "it is damaged: a pair's status is \"cancelled\""},
        {texts::shardMethodReason("gibbs"), "it is damaged: a pair's method is \"gibbs\""},
        {texts::shardFigureCountReason(17), "it is damaged: a pair has 17 figures"},
        {texts::shardWarningKindReason("odd"), "it is damaged: a warning's kind is \"odd\""},
        {texts::shardSkipReasonReason("has 2 values"), "it is damaged: a skipped column's reason is \"has 2 values\""},
        {texts::shardCategoryNamesReason("q1", 3, 2), "it is damaged: item q1 has 3 values but 2 names"},
        {texts::shardPairOrderReason(), "it is damaged: its pairs are not in order"},
        {texts::shardContentReason(), "its content is not what the program writes"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.reason, row.expected);
}

}  // namespace
