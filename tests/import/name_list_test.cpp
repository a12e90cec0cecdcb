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

TEST(NameList, RefusesQuotesThatDoNotEncloseAName)
{
    struct Case {
        std::string typed;
        std::string reason;
    } cases[] = {
        {"\"Q1, taste,Q4", "the quote before Q1, taste,Q4 is not closed"},
        {"\"Q1\"x,Q4", "text follows the closing quote of \"Q1\"; put a comma between names"},
        {"Q\"1,Q4", "a quote inside Q\"1; quote the whole name, doubling its quotes, as in \"a \"\"b\"\"\""},
    };
    for (const Case& c : cases) {
        const auto split = import::splitNameList(c.typed);
        ASSERT_TRUE(std::holds_alternative<import::NameListProblem>(split)) << c.typed;
        EXPECT_EQ(std::get<import::NameListProblem>(split).reason, c.reason);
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
