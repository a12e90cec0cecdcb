// What every import fuzz target demands of the reader and the coding of
// items: a refusal names the file and says why; items have codes that fit
// their categories, one name per category, every category answered.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "import/item_coding.h"
#include "import/pair_cases.h"
#include "texts/import_text.h"

namespace fuzzsupport {

inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

inline void checkProblem(const import::ImportProblem& p, const std::string& path)
{
    const std::string message = texts::importProblemText(p);
    check(message.rfind(path + ": ", 0) == 0, "a refusal that does not start with the file");
    check(message.size() > path.size() + 2, "a refusal without a reason");
}

// `everyColumn`: the items were chosen by default, so each column is either
// an item or listed as skipped. `maxCategories`: the most an item may have
// as chosen (by default, or named explicitly).
inline void checkItems(const import::RawTable& table, const import::ItemSet& set, bool everyColumn,
                       std::int32_t maxCategories)
{
    if (everyColumn)
        check(set.items.size() + set.skipped.size() == table.columns.size(), "a column neither item nor skipped");
    for (const import::Item& item : set.items) {
        check(item.K() >= 2 && item.K() <= maxCategories, "an item with an odd number of categories");
        check(std::is_sorted(item.values.begin(), item.values.end())
                  && std::adjacent_find(item.values.begin(), item.values.end()) == item.values.end(),
              "category values not strictly ascending");
        check(item.categories.size() == item.values.size(), "a category without a name");
        check(item.codes.size() == static_cast<std::size_t>(table.rows), "codes of another length");
        std::int64_t observed = 0;
        std::vector<bool> used(static_cast<std::size_t>(item.K()), false);
        for (std::int32_t code : item.codes) {
            check(code >= 0 && code <= item.K(), "a code outside its item's categories");
            if (code > 0) {
                ++observed;
                used[static_cast<std::size_t>(code - 1)] = true;
            }
        }
        check(observed == item.observed, "the count of answers");
        check(std::all_of(used.begin(), used.end(), [](bool u) { return u; }), "a category nobody answered");
    }
    if (set.items.size() >= 2) {
        const import::PairCases p = import::pairCases(set.items[0], set.items[1]);
        check(p.X.size() == p.Y.size() && p.X.size() <= static_cast<std::size_t>(table.rows), "pair cases");
    }
}

}  // namespace fuzzsupport
