// The sentences about choosing items, made from the values the import's
// problems carry; tests/import shows which typed list gives which problem.
#include "texts/item_choice_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace nl = import::name_list;

TEST(ItemChoiceText, EachNameListProblemSaysWhatIsWrongWithTheTextAtFault)
{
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
