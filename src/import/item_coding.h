// Which columns of a data file are the questionnaire's items, and their
// codes: each item's distinct observed values in ascending order become the
// codes 1..K of that item, over its whole column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "import/import_problem.h"
#include "import/raw_table.h"
#include "import/skipped_column.h"

namespace import {

// More distinct whole numbers than this mark an identifier or an age rather
// than an answer scale: such a column is analysed only when chosen by name.
inline constexpr std::int32_t kMaxDefaultCategories = 20;
// The one-pair analysis refuses larger tables; so does the matrix.
inline constexpr std::int32_t kMaxItemCategories = 1000;

struct Item {
    std::string name;
    std::size_t column = 0;              // 0-based in the file
    std::vector<std::int32_t> codes;     // per row: 1..K, 0 where the answer is missing
    std::vector<double> values;          // the K observed values, ascending
    std::vector<std::string> categories; // K names: the value label, else the value
    std::int64_t observed = 0;           // rows with an answer
    std::int32_t K() const { return static_cast<std::int32_t>(values.size()); }
};

struct ItemSet {
    std::string path;
    std::int64_t rows = 0;
    std::vector<Item> items;             // in the order chosen (file order by default)
    std::vector<SkippedColumn> skipped;  // in file order
};

// `chosen` empty: every column that looks like an answer scale. Otherwise
// exactly the named columns, in that order (a named column with a single
// observed value is still skipped, with its message). A value of a chosen
// or ordinal-looking column that is neither a whole number nor a labelled
// value refuses the file, naming its row, column and text.
Imported<ItemSet> chooseItems(const RawTable& table, const std::vector<std::string>& chosen);

}  // namespace import
