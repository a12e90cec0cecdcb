// A column that is no item by default, and why, as values: the reason's
// sentence is made by texts::skippedColumnReason (texts/item_choice_text.h)
// for the command line's notes, the matrix view, the matrix's files and the
// shard files.
#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace import {

namespace skip {
struct HoldsText {  // a text, or a variable the package declares as text
    bool operator==(const HoldsText&) const = default;
};
struct NotWholeNumbers {  // numbers with fractions that no label names
    bool operator==(const NotWholeNumbers&) const = default;
};
struct NoAnswers {  // every cell is missing
    bool operator==(const NoAnswers&) const = default;
};
struct SingleValue {  // a correlation needs two categories
    double value = 0.0;
    bool operator==(const SingleValue&) const = default;
};
struct DatesOrTimes {  // the package gives the variable a date or time format
    bool operator==(const DatesOrTimes&) const = default;
};
struct ManyValues {  // more distinct values than an answer scale has
    std::size_t distinct = 0;
    bool operator==(const ManyValues&) const = default;
};
}  // namespace skip

using SkipReason = std::variant<skip::HoldsText, skip::NotWholeNumbers, skip::NoAnswers, skip::SingleValue,
                                skip::DatesOrTimes, skip::ManyValues>;

struct SkippedColumn {
    std::string name;
    std::size_t column = 0;  // 0-based
    SkipReason reason;
    bool choosable = false;  // may be named explicitly
};

}  // namespace import
