// The cells of an in-memory table as the file readers make them: a number
// keeps its shortest text (a refusal quotes it), a NaN is a missing answer.
#pragma once

#include <cmath>
#include <string>

#include "import/decimal_text.h"
#include "import/raw_table.h"

namespace bindings {

inline import::RawCell numberCell(double value)
{
    if (std::isnan(value))
        return {};
    return {import::RawCell::Kind::number, value, import::roundTripText(value)};
}

inline import::RawCell textCell(std::string text) { return {import::RawCell::Kind::text, 0.0, std::move(text)}; }

}  // namespace bindings
