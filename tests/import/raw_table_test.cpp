// A column keeps each distinct cell once and a 4-byte index per row: the
// rows read back as they were given, in order, whatever their kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/raw_table.h"

namespace {

using import::RawCell;

TEST(CellColumn, RowsReadBackAsGivenAndEachDistinctCellIsKeptOnce)
{
    const std::vector<RawCell> given = {
        {RawCell::Kind::number, 3.0, "3"},   {RawCell::Kind::number, 1.0, "1"},
        {RawCell::Kind::missing, 0.0, ""},   {RawCell::Kind::number, 3.0, "3"},
        {RawCell::Kind::number, 3.0, "3.0"},  // the same value written otherwise: its own text
        {RawCell::Kind::number, 0.0, "0"},   {RawCell::Kind::number, -0.0, "-0"},
        {RawCell::Kind::text, 0.0, "3"},      // text "3" from a package's string variable
        {RawCell::Kind::missing, 0.0, "NA"}, {RawCell::Kind::number, 1.0, "1"},
    };
    import::CellColumn column;
    for (const RawCell& c : given)
        column.push_back(c);
    ASSERT_EQ(column.size(), given.size());
    for (std::size_t r = 0; r < given.size(); ++r) {
        EXPECT_EQ(column[r].kind, given[r].kind) << r;
        EXPECT_EQ(column[r].text, given[r].text) << r;
        EXPECT_EQ(std::signbit(column[r].number), std::signbit(given[r].number)) << r;
        EXPECT_EQ(column[r].number, given[r].number) << r;
    }
    EXPECT_EQ(column.distinct().size(), 8u);
    EXPECT_EQ(column.indexAt(0), column.indexAt(3));
    EXPECT_EQ(column.indexAt(1), column.indexAt(9));

    // Finished, then given more: the lookup comes back.
    column.finish();
    column.push_back({RawCell::Kind::number, 1.0, "1"});
    column.push_back({RawCell::Kind::number, 7.0, "7"});
    EXPECT_EQ(column.indexAt(10), column.indexAt(1));
    EXPECT_EQ(column[11].text, "7");
    EXPECT_EQ(column.distinct().size(), 9u);
}

// Many distinct cells (an identifier column): every one found again.
TEST(CellColumn, AnIdentifierColumnKeepsEveryValue)
{
    import::CellColumn column;
    for (int i = 0; i < 50000; ++i)
        column.push_back({RawCell::Kind::number, static_cast<double>(i % 20000), std::to_string(i % 20000)});
    EXPECT_EQ(column.distinct().size(), 20000u);
    for (int i = 0; i < 50000; i += 997)
        EXPECT_EQ(column[static_cast<std::size_t>(i)].text, std::to_string(i % 20000));
}

}  // namespace
