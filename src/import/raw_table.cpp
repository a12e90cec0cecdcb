/*
 * Words a row's place for messages; with a non-empty rowLines, `row` must be an index into it.
 */
#include "import/raw_table.h"

#include "import/decimal_text.h"

namespace import {

std::string rowPlace(const RawTable& table, std::int64_t row)
{
    if (table.rowLines.empty())
        return "case " + decimalText(row + 1);
    return "row " + decimalText(row + 1) + " (line "
           + decimalText(table.rowLines[static_cast<std::size_t>(row)]) + ")";
}

}  // namespace import
