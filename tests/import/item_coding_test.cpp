// Columns become items: codes 1..K in ascending order of the observed
// values, non-ordinal columns skipped with their reasons, stray values refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "import/item_coding.h"
#include "import/pair_cases.h"
#include "texts/import_text.h"

namespace {

using import::RawCell;
using import::RawColumn;
using import::RawTable;

// The text is left empty here and filled in by column(), so a test that cares about the exact
// spelling sets the text itself.
RawCell number(double v) { return {RawCell::Kind::number, v, ""}; }
RawCell text(const std::string& t) { return {RawCell::Kind::text, 0.0, t}; }
// A default-constructed RawCell stands for an unanswered cell. The tests below rely on that
// default, since they expect code 0 wherever missing() was used.
RawCell missing() { return {}; }

// Takes the cells by value so that each can be given its text and then moved into the column. A
// text the caller has already set is kept.
RawColumn column(const std::string& name, std::vector<RawCell> cells)
{
    RawColumn c;
    c.name = name;
    for (auto& cell : cells) {
        // std::to_string writes six decimals, so number(5) gets the text "5.000000". Category
        // names are still expected as "5", and a test that expects "2.5" in a message has to set
        // that text before calling column().
        if (cell.kind == RawCell::Kind::number && cell.text.empty())
            cell.text = std::to_string(cell.number);
        c.cells.push_back(std::move(cell));
    }
    return c;
}

// Needs at least one column, because the row count is taken from the first. Columns are expected
// to have equal length; nothing here checks it.
RawTable table(std::vector<RawColumn> cols)
{
    RawTable t;
    t.path = "/data/survey.csv";
    t.rows = static_cast<std::int64_t>(cols.front().cells.size());
    t.rowLines.emplace();
    for (std::int64_t r = 0; r < t.rows; ++r)
        t.rowLines->push_back(r + 2);
    // Moved last, because the row count above is still read from cols.
    t.columns = std::move(cols);
    return t;
}

// Cycles through the whole numbers 10 to 10 + distinct - 1. sequence(10, 4) gives 10, 11, 12, 13,
// 10, 11 and so on. All distinct values occur only if n is at least distinct, and distinct must
// not be 0 because it is the divisor.
std::vector<RawCell> sequence(int n, int distinct)
{
    std::vector<RawCell> cells;
    for (int i = 0; i < n; ++i)
        cells.push_back(number(10 + i % distinct));
    return cells;
}

TEST(ItemCoding, CodesAscendingObservedValuesAndKeepsMissingAsZero)
{
    // In q1 the observed values sort to -2, 5, 7 and get codes 1, 2, 3, so the cells 5, -2,
    // missing, 5, 7 become 2, 1, 0, 2, 3. The negative value shows that a code is a rank and not
    // the value itself.
    const RawTable t = table({column("q1", {number(5), number(-2), missing(), number(5), number(7)}),
                              column("q2", {number(1), number(1), number(3), missing(), number(2)})});
    auto read = import::chooseItems(t, {});
    ASSERT_TRUE(std::holds_alternative<import::ItemSet>(read));
    const auto& set = std::get<import::ItemSet>(read);
    ASSERT_EQ(set.items.size(), 2u);
    EXPECT_EQ(set.items[0].codes, (std::vector<std::int32_t>{2, 1, 0, 2, 3}));
    EXPECT_EQ(set.items[0].categories, (std::vector<std::string>{"-2", "5", "7"}));
    // Counts answered cells, not distinct values: four of the five rows hold a number.
    EXPECT_EQ(set.items[0].observed, 4);
    EXPECT_EQ(set.items[1].codes, (std::vector<std::int32_t>{1, 1, 3, 0, 2}));

    // Pairwise deletion keeps rows 0, 1 and 4; codes stay those of the whole column.
    const import::PairCases p = import::pairCases(set.items[0], set.items[1]);
    // Row 2 is missing in q1 and row 3 in q2, so both rows drop out of both vectors, which stay
    // aligned row by row.
    EXPECT_EQ(p.X, (std::vector<std::int32_t>{2, 1, 3}));
    EXPECT_EQ(p.Y, (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(p.Kx, 3);
    // Code 3 of q2 occurs in row 3 alone, which the pairing dropped. Ky still counts it, because
    // the number of categories comes from the item and not from the rows that remain.
    EXPECT_EQ(p.Ky, 3);
}

TEST(ItemCoding, SkipsColumnsThatAreNoAnswerScaleAndSaysWhy)
{
    std::vector<RawCell> dates = sequence(30, 3);
    RawColumn dateCol = column("visit", dates);
    // The cells are three distinct whole numbers and would pass as an answer scale. This flag is
    // what gets the column skipped.
    dateCol.dateVariable = true;
    const RawTable t = table({column("id", sequence(30, 30)), column("name", std::vector<RawCell>(30, text("Ann"))),
                              column("rt", std::vector<RawCell>(30, number(0.25))),
                              column("same", std::vector<RawCell>(30, number(4))),
                              column("empty", std::vector<RawCell>(30, missing())), dateCol,
                              column("q", sequence(30, 5)), column("r", sequence(30, 20))});
    // An empty list names no columns, so each column is judged by its contents.
    auto read = import::chooseItems(t, {});
    ASSERT_TRUE(std::holds_alternative<import::ItemSet>(read));
    const auto& set = std::get<import::ItemSet>(read);
    ASSERT_EQ(set.items.size(), 2u);  // 20 distinct values is still an answer scale
    EXPECT_EQ(set.items[0].name, "q");
    EXPECT_EQ(set.items[1].name, "r");
    namespace skip = import::skip;
    // Listed in the order of the table's columns, which the skipped list is expected to follow.
    // The field choosable tells whether naming the column explicitly would get it analysed: true
    // for id, false for same, as the second call below shows.
    struct Expected {
        const char* name;
        import::SkipReason reason;
        bool choosable;
    } expected[] = {
        {"id", skip::ManyValues{30}, true},
        {"name", skip::HoldsText{}, false},
        {"rt", skip::NotWholeNumbers{}, false},
        {"same", skip::SingleValue{4}, false},
        {"empty", skip::NoAnswers{}, false},
        {"visit", skip::DatesOrTimes{}, true},
    };
    // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(set.skipped.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(set.skipped[i].name, expected[i].name);
        // Compares the kind of reason together with what it carries, so ManyValues with a count
        // other than 30 would fail too.
        EXPECT_TRUE(set.skipped[i].reason == expected[i].reason) << expected[i].name;
        EXPECT_EQ(set.skipped[i].choosable, expected[i].choosable) << expected[i].name;
    }

    // Named explicitly, an identifier is analysed; a single value stays skipped.
    auto named = import::chooseItems(t, {"id", "q", "same"});
    ASSERT_TRUE(std::holds_alternative<import::ItemSet>(named));
    const auto& ns = std::get<import::ItemSet>(named);
    ASSERT_EQ(ns.items.size(), 2u);
    EXPECT_EQ(ns.items[0].name, "id");
    EXPECT_EQ(ns.items[0].K(), 30);
    // Columns that were not named, such as "name" and "rt", are not reported as skipped; the list
    // covers the chosen columns alone.
    ASSERT_EQ(ns.skipped.size(), 1u);
    EXPECT_EQ(ns.skipped[0].name, "same");
}

TEST(ItemCoding, RefusesAValueThatIsNoCodeWithItsRowColumnAndText)
{
    std::vector<RawCell> q = sequence(10, 4);
    // One text cell among whole numbers refuses the whole table, whereas a column made up of text
    // is skipped when nobody names it. The third case below names such a column, and then its
    // first cell is refused.
    q[6] = text("3,5");
    std::vector<RawCell> w = sequence(10, 4);
    w[3] = number(2.5);
    // Set by hand because column() would otherwise fill in "2.500000", and the message quotes the
    // cell's text.
    w[3].text = "2.5";
    // Each case carries its own table and choice. In the second case w is chosen after a but
    // reported as column 1, so the number is the position in the table and not in the choice. The
    // last case has 1001 distinct values, one above the limit of 1000 that holds even for a column
    // named explicitly.
    struct Case {
        RawTable t;
        std::vector<std::string> chosen;
        std::string expected;
    } cases[] = {
        {table({column("a", sequence(10, 3)), column("q", q)}), {},
         "/data/survey.csv: row 7 (line 8), column 2 (q): \"3,5\" is neither a whole number nor a "
         "labelled value; an item's answers must be category codes."},
        {table({column("w", w), column("a", sequence(10, 3))}), {"a", "w"},
         "/data/survey.csv: row 4 (line 5), column 1 (w): \"2.5\" is neither a whole number nor a "
         "labelled value; an item's answers must be category codes."},
        {table({column("a", sequence(10, 3)), column("n", std::vector<RawCell>(10, text("x")))}), {"n"},
         "/data/survey.csv: row 1 (line 2), column 2 (n): \"x\" is neither a whole number nor a "
         "labelled value; an item's answers must be category codes."},
        {table({column("a", sequence(10, 3))}), {"b"},
         "/data/survey.csv: there is no column named \"b\"; the columns are a."},
        {table({column("a", sequence(10, 3))}), {"a", "a"}, "/data/survey.csv: the item \"a\" is named twice."},
        // Listed as --items takes them: a name with a comma between quotes.
        {table({column("Q1, taste", sequence(10, 3)), column("say \"yes\"", sequence(10, 2))}), {"Q1 taste"},
         "/data/survey.csv: there is no column named \"Q1 taste\"; the columns are \"Q1, taste\", "
         "\"say \"\"yes\"\"\"."},
        {table({column("big", sequence(1001, 1001))}), {"big"},
         "/data/survey.csv: column 1 (big) has 1001 distinct values, more than an answer scale's 20 "
         "(an identifier or an age?); at most 1000 can be analysed."},
    };
    for (const Case& c : cases) {
        auto read = import::chooseItems(c.t, c.chosen);
        // Stops before std::get, which would throw on the other alternative. The expected text is
        // printed to tell which case failed.
        ASSERT_TRUE(std::holds_alternative<import::ImportProblem>(read)) << c.expected;
        EXPECT_EQ(texts::importProblemText(std::get<import::ImportProblem>(read)), c.expected);
    }
}

TEST(ItemCoding, LabelledValuesNameTheirCategoriesAndMayBeFractions)
{
    RawColumn c = column("agree", {number(1), number(2.5), number(4), missing()});
    // The label for 2.5 is what makes a fraction acceptable here; without one, 2.5 is refused as
    // in the test above. The label for 9 matches no cell and so must add no category.
    c.labels = {{1, "no"}, {2.5, "partly"}, {4, "yes"}, {9, "never used"}};
    const RawTable t = table({c, column("b", {number(1), number(2), number(1), number(2)})});
    auto read = import::chooseItems(t, {});
    ASSERT_TRUE(std::holds_alternative<import::ItemSet>(read));
    // The reference points into read, which has to outlive it.
    const auto& item = std::get<import::ItemSet>(read).items[0];
    EXPECT_EQ(item.categories, (std::vector<std::string>{"no", "partly", "yes"}));  // only observed values
    EXPECT_EQ(item.codes, (std::vector<std::int32_t>{1, 2, 3, 0}));
}

}  // namespace
