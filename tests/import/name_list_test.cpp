// Item names typed as a comma-separated list, with CSV's quotes for a name
// that holds a comma, and the same quotes when a message lists names.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "import/name_list.h"

namespace {

using Names = std::vector<std::string>;

TEST(NameList, SplitsAtCommasOutsideQuotesAndTrimsUnquotedNames)
{
    struct Case {
        std::string typed;
        Names expected;
    } cases[] = {
        {"q1,q2,q3", {"q1", "q2", "q3"}},
        {"q1, q2", {"q1", "q2"}},
        {"\t q1 ,q2 ", {"q1", "q2"}},
        {"\"Q1, taste\",Q4", {"Q1, taste", "Q4"}},
        {"Q4, \"Q1, taste\" ", {"Q4", "Q1, taste"}},
        {"\" padded \",x", {" padded ", "x"}},  // inside quotes blanks are kept
        {"\"say \"\"yes\"\"\",q", {"say \"yes\"", "q"}},
        {"q 1,q 2", {"q 1", "q 2"}},            // blanks inside a name are part of it
        {"q1,,q2", {"q1", "", "q2"}},           // the command refuses the empty name
        {"\"\",q", {"", "q"}},
    };
    for (const Case& c : cases) {
        const auto split = import::splitNameList(c.typed);
        ASSERT_TRUE(std::holds_alternative<Names>(split)) << c.typed;
        EXPECT_EQ(std::get<Names>(split), c.expected) << c.typed;
    }
}

TEST(NameList, RefusesQuotesThatDoNotEncloseANameNamingTheTextAtFault)
{
    namespace nl = import::name_list;
    struct Case {
        std::string typed;
        import::NameListProblem problem;
    } cases[] = {
        {"\"Q1, taste,Q4", nl::UnclosedQuote{"Q1, taste,Q4"}},
        {"q1,\"say \"\"hi", nl::UnclosedQuote{"say \"hi"}},
        {"\"Q1\"x,Q4", nl::TextAfterClosingQuote{"Q1"}},
        {"q1, \"Q2\" \"Q3\"", nl::TextAfterClosingQuote{"Q2"}},
        {"Q\"1,Q4", nl::QuoteInsideName{"Q\"1"}},
        {"q1,  Q\"2\" ,q3", nl::QuoteInsideName{"Q\"2\""}},
    };
    for (const Case& c : cases) {
        const auto split = import::splitNameList(c.typed);
        ASSERT_TRUE(std::holds_alternative<import::NameListProblem>(split)) << c.typed;
        EXPECT_TRUE(std::get<import::NameListProblem>(split) == c.problem) << c.typed;
    }
}

// What a message lists can be typed back: every name reads back as itself.
TEST(NameList, ListedNamesReadBackAsThemselves)
{
    const Names names = {"q1", "Q1, taste", "say \"yes\"", " padded", "q 1", "味"};
    std::string typed;
    for (const std::string& n : names)
        typed += (typed.empty() ? "" : ", ") + import::listedName(n);
    EXPECT_EQ(typed, "q1, \"Q1, taste\", \"say \"\"yes\"\"\", \" padded\", q 1, 味");
    const auto split = import::splitNameList(typed);
    ASSERT_TRUE(std::holds_alternative<Names>(split));
    EXPECT_EQ(std::get<Names>(split), names);
}

}  // namespace
