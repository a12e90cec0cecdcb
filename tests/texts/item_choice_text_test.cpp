// The sentences about choosing items, made from the values the import's
// kinds carry; tests/import shows which column or typed list gives which.
#include "texts/item_choice_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace nl = import::name_list;
namespace skip = import::skip;

// Pairs skipped columns with the sentence that explains each, and both directions are tested from
// this one table: skippedColumnReason has to write the sentence, and skipReasonOfSentence has to
// read the same reason back from it. A row added here is therefore checked both ways. The name and
// index of a column do not show in its sentence, but the choosable flag can: 30 values with the
// flag set invite the user to name the column, while 1001 values without it give the limit of
// 1000.
const struct {
    import::SkippedColumn column;
    const char* reason;
} kSkipped[] = {
    {{"name", 1, skip::HoldsText{}, false}, "holds text, not category codes."},
    {{"rt", 2, skip::NotWholeNumbers{}, false}, "holds numbers that are not whole numbers."},
    {{"empty", 3, skip::NoAnswers{}, false}, "has no answers."},
    {{"same", 4, skip::SingleValue{4}, false}, "has a single observed value (4); a correlation needs two categories."},
    {{"same", 4, skip::SingleValue{-2.5e-7}, false},
     "has a single observed value (-2.5e-07); a correlation needs two categories."},
    {{"visit", 5, skip::DatesOrTimes{}, true}, "holds dates or times."},
    {{"id", 0, skip::ManyValues{30}, true},
     "has 30 distinct values, more than an answer scale's 20 (an identifier or an age?); name it to analyse it "
     "anyway."},
    {{"id", 0, skip::ManyValues{1001}, false},
     "has 1001 distinct values, more than an answer scale's 20 (an identifier or an age?); at most 1000 can be "
     "analysed."},
};

TEST(ItemChoiceText, EachSkippedColumnsReasonIsASentenceAfterItsName)
{
    for (const auto& row : kSkipped)
        EXPECT_EQ(texts::skippedColumnReason(row.column), row.reason);
}

// A shard file holds the sentence; it reads back as the reason it says, and
// a text the program does not write as none.
TEST(ItemChoiceText, ASkippedColumnsSentenceReadsBackAsItsReason)
{
    for (const auto& row : kSkipped) {
        // The flag is passed along with the sentence because the two have to fit together; the
        // sentence alone is not enough to accept it.
        const auto reason = texts::skipReasonOfSentence(row.reason, row.column.choosable);
        // Stops before the next line would read an empty optional.
        ASSERT_TRUE(reason) << row.reason;
        // Compares the value as well as the kind, so -2.5e-07 has to read back as exactly the
        // number it was written from.
        EXPECT_TRUE(*reason == row.column.reason) << row.reason;
    }
    // Near misses of real sentences: one lacks its full stop, one is cut short, and one invites
    // naming the column although the flag says it cannot be chosen. 030 and 4.0 are numbers, but
    // not in the form the program writes them, and x is no number at all.
    const struct {
        const char* sentence;
        bool choosable;
    } others[] = {
        {"", false},
        {"holds text, not category codes", false},
        {"has 30 distinct values", true},
        {"has 30 distinct values, more than an answer scale's 20 (an identifier or an age?); name it to analyse it "
         "anyway.",
         false},
        {"has 030 distinct values, more than an answer scale's 20 (an identifier or an age?); name it to analyse it "
         "anyway.",
         true},
        {"has a single observed value (4.0); a correlation needs two categories.", false},
        {"has a single observed value (x); a correlation needs two categories.", false},
    };
    for (const auto& o : others)
        EXPECT_FALSE(texts::skipReasonOfSentence(o.sentence, o.choosable)) << o.sentence;
}

TEST(ItemChoiceText, EachNameListProblemSaysWhatIsWrongWithTheTextAtFault)
{
    // The phrases carry no file name and no full stop, so they can be set into a longer sentence.
    // The last one shows the doubling of quotes on an example of its own, not on the name at
    // fault.
    const struct {
        import::NameListProblem problem;
        const char* phrase;
    } rows[] = {
        {nl::UnclosedQuote{"Q1, taste,Q4"}, "the quote before Q1, taste,Q4 is not closed"},
        {nl::TextAfterClosingQuote{"Q1"}, "text follows the closing quote of \"Q1\"; put a comma between names"},
        {nl::QuoteInsideName{"Q\"1"},
         "a quote inside Q\"1; quote the whole name, doubling its quotes, as in \"a \"\"b\"\"\""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(texts::nameListProblemText(row.problem), row.phrase);
}

}  // namespace
