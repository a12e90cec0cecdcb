/*
 * Turns raw columns into coded items in two passes. Each column is first surveyed for its codes,
 * its stray cells and its distinct values. That survey then decides whether the column becomes an
 * item, is skipped with a reason, or stops the import with a problem. Coding relies on a column
 * without stray cells, so both the default and the chosen path rule those out beforehand.
 */
#include "import/item_coding.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "import/decimal_text.h"
#include "import/name_list.h"

namespace import {

namespace {

// Compares exactly, and the first label wins if a value is listed twice. The result points into
// col.labels, so it must not outlive the column.
const std::string* labelOf(const RawColumn& col, double value)
{
    for (const ValueLabel& l : col.labels)
        if (l.value == value)
            return &l.label;
    return nullptr;
}

// A label makes even a fraction a code: 2.5 passes when labelled and is a stray when not. NaN
// equals no label and is not finite, so it never gets into the distinct values, where it would
// break the sorting.
bool isCode(const RawColumn& col, const RawCell& cell)
{
    if (cell.kind != RawCell::Kind::number)
        return false;
    const double v = cell.number;
    return (std::isfinite(v) && std::floor(v) == v) || labelOf(col, v) != nullptr;
}

// What a column holds, counted once.
struct Survey {
    std::int64_t codes = 0;
    std::int64_t others = 0;             // texts and numbers that are no code
    bool anyText = false;
    std::optional<std::int64_t> firstOther;  // row of the first of them
    std::vector<double> distinct;        // ascending, codes only
};

Survey survey(const RawColumn& col)
{
    Survey s;
    for (std::size_t r = 0; r < col.cells.size(); ++r) {
        const RawCell& cell = col.cells[r];
        if (cell.kind == RawCell::Kind::missing)
            continue;
        if (isCode(col, cell)) {
            ++s.codes;
            s.distinct.push_back(cell.number);
        } else {
            ++s.others;
            s.anyText = s.anyText || cell.kind == RawCell::Kind::text;
            if (!s.firstOther)
                s.firstOther = static_cast<std::int64_t>(r);
        }
    }
    std::sort(s.distinct.begin(), s.distinct.end());
    // std::unique drops only neighbouring repeats, hence the sort before it: 3, 1, 3 becomes 1, 3,
    // 3 and then 1, 3.
    s.distinct.erase(std::unique(s.distinct.begin(), s.distinct.end()), s.distinct.end());
    return s;
}

ImportProblem notACode(const RawTable& t, std::size_t k, std::int64_t row)
{
    const RawColumn& col = t.columns[k];
    // Only a table that keeps rowLines can name a line; otherwise the place is given by row and
    // column alone.
    const std::optional<std::int64_t> line =
        t.rowLines ? std::optional((*t.rowLines)[static_cast<std::size_t>(row)]) : std::nullopt;
    return {t.path, problem::NotACode{{row, line, k, col.name}, col.cells[static_cast<std::size_t>(row)].text}};
}

// Needs the survey of this same column, taken with no stray cells, so that each cell that is not
// missing has its value in item.values.
Item coded(const RawColumn& col, std::size_t k, const Survey& s)
{
    Item item;
    item.name = col.name;
    item.column = k;
    item.values = s.distinct;
    for (double v : item.values) {
        const std::string* label = labelOf(col, v);
        item.categories.push_back(label ? *label : roundTripText(v));
    }
    // Missing cells keep this 0, since the loop below passes over them.
    item.codes.assign(col.cells.size(), 0);
    for (std::size_t r = 0; r < col.cells.size(); ++r) {
        const RawCell& cell = col.cells[r];
        if (cell.kind == RawCell::Kind::missing)
            continue;
        // The value is sure to be present, so its position plus 1 is the code: with values 1, 3, 5
        // a cell holding 3 stands at index 1 and gets code 2.
        const auto at = std::lower_bound(item.values.begin(), item.values.end(), cell.number);
        item.codes[r] = static_cast<std::int32_t>(at - item.values.begin()) + 1;
        ++item.observed;
    }
    return item;
}

// Why a column is no item by default, and whether it may still be named.
std::optional<SkippedColumn> reasonToSkip(const RawColumn& col, std::size_t k, const Survey& s)
{
    const bool fewEnough = s.distinct.size() <= static_cast<std::size_t>(kMaxItemCategories);
    const auto skipped = [&](SkipReason reason, bool choosable) {
        return SkippedColumn{col.name, k, reason, choosable};
    };
    // The first reason that applies is the one reported, so the order counts. After the tests on
    // s.others, only codes and missing cells remain.
    if (col.stringVariable || (s.others > 0 && s.anyText))
        return skipped(skip::HoldsText{}, false);
    if (s.others > 0)
        return skipped(skip::NotWholeNumbers{}, false);
    if (s.codes == 0)
        return skipped(skip::NoAnswers{}, false);
    if (s.distinct.size() == 1)
        return skipped(skip::SingleValue{s.distinct.front()}, false);
    // Dates and long scales may still be named while they stay within kMaxItemCategories: 500
    // distinct values can be chosen, 1500 cannot.
    if (col.dateVariable)
        return skipped(skip::DatesOrTimes{}, fewEnough);
    if (s.distinct.size() > static_cast<std::size_t>(kMaxDefaultCategories))
        return skipped(skip::ManyValues{s.distinct.size()}, fewEnough);
    return std::nullopt;
}

}  // namespace

Imported<ItemSet> chooseItems(const RawTable& table, const std::vector<std::string>& chosen)
{
    ItemSet set;
    set.path = table.path;
    set.rows = table.rows;
    // Indexed like table.columns, so surveys[k] belongs to column k in both paths below.
    std::vector<Survey> surveys;
    for (const RawColumn& col : table.columns)
        surveys.push_back(survey(col));

    if (chosen.empty()) {
        for (std::size_t k = 0; k < table.columns.size(); ++k) {
            // With 98 codes and 2 strays the file is refused; an even split of 50 and 50 falls
            // through to reasonToSkip, which only skips the column.
            const Survey& s = surveys[k];
            // Mostly codes with a few strays: a typing error in an item, not a text column.
            if (s.others > 0 && s.codes > s.others && !table.columns[k].stringVariable)
                return notACode(table, k, *s.firstOther);
            if (auto skip = reasonToSkip(table.columns[k], k, s))
                set.skipped.push_back(std::move(*skip));
            else
                set.items.push_back(coded(table.columns[k], k, s));
        }
        return set;
    }

    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Searches only the names before this one, so a repeat is reported at its second
        // appearance.
        if (std::find(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(i), chosen[i])
            != chosen.begin() + static_cast<std::ptrdiff_t>(i))
            return ImportProblem{table.path, problem::NamedTwice{chosen[i]}};
        const auto at = std::find_if(table.columns.begin(), table.columns.end(),
                                     [&](const RawColumn& c) { return c.name == chosen[i]; });
        if (at == table.columns.end()) {
            std::vector<std::string> names;
            for (const RawColumn& c : table.columns)
                names.push_back(c.name);
            return ImportProblem{table.path, problem::NoSuchColumn{chosen[i], std::move(names)}};
        }
        const std::size_t k = static_cast<std::size_t>(at - table.columns.begin());
        const Survey& s = surveys[k];
        // Stricter than the default path: one stray cell in a named column refuses the file,
        // however the counts compare.
        if (s.others > 0)
            return notACode(table, k, *s.firstOther);
        auto skip = reasonToSkip(*at, k, s);
        // Naming a column overrides a choosable reason. Of the others, too many distinct values is
        // a problem for the whole import, while a single value or no answers just skips the
        // column.
        if (skip && !skip->choosable && s.distinct.size() > static_cast<std::size_t>(kMaxItemCategories))
            return ImportProblem{table.path, problem::ChosenColumnUnusable{*skip}};
        if (skip && !skip->choosable)
            set.skipped.push_back(std::move(*skip));
        else
            set.items.push_back(coded(*at, k, s));
    }
    return set;
}

}  // namespace import
