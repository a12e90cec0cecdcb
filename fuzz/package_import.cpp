// Arbitrary bytes as an SPSS or Stata data file: ReadStat's parser, the
// reader around it and the coding of items must end in items whose codes fit
// their categories, each category with a name, or in a refusal that names
// the file; never a crash or a hang. Bytes starting with '$' (the mark of an
// SPSS file, "$FL2" or "$FL3") are read as SPSS, all others as Stata, so the
// mutations of either kind of seed stay with their own parser.
//
// The seeds in fuzz/corpus/package_import/ are written by the program's own
// package writer: `cmake --build build --target make_package_seeds`, then
// `build/make_package_seeds fuzz/corpus/package_import`.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "import/item_coding.h"
#include "import/pair_cases.h"
#include "import/readstat_reader.h"

#include "mem_file.h"

using fuzzsupport::MemFile;

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

void checkProblem(const import::ImportProblem& p, const std::string& path)
{
    check(p.message.rfind(path + ": ", 0) == 0, "a refusal that does not start with the file");
    check(p.message.size() > path.size() + 2, "a refusal without a reason");
}

void checkItems(const import::RawTable& table, const import::ItemSet& set, bool everyColumn)
{
    if (everyColumn)
        check(set.items.size() + set.skipped.size() == table.columns.size(), "a column neither item nor skipped");
    for (const import::Item& item : set.items) {
        check(item.K() >= 2 && item.K() <= import::kMaxItemCategories, "an item with an odd number of categories");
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const MemFile input("fuzz-package");
    input.fill(data, size);
    const auto format = size > 0 && data[0] == '$' ? import::PackageFormat::spss : import::PackageFormat::stata;

    auto raw = import::readPackageFile(input.path, format);
    if (auto* p = std::get_if<import::ImportProblem>(&raw)) {
        checkProblem(*p, input.path);
        return 0;
    }
    const import::RawTable& table = std::get<import::RawTable>(raw);
    check(table.rows >= 0, "a negative number of cases");
    check(table.rowLines.empty(), "lines in a file without lines");
    for (const import::RawColumn& c : table.columns)
        check(c.cells.size() == static_cast<std::size_t>(table.rows), "a column of another length");

    auto chosen = import::chooseItems(table, {});
    if (auto* p = std::get_if<import::ImportProblem>(&chosen)) {
        checkProblem(*p, input.path);
        return 0;
    }
    checkItems(table, std::get<import::ItemSet>(chosen), true);

    // Every column named explicitly, as --items does: the wide ones too.
    std::vector<std::string> names;
    for (const import::RawColumn& c : table.columns)
        if (std::find(names.begin(), names.end(), c.name) == names.end())
            names.push_back(c.name);
    auto named = import::chooseItems(table, names);
    if (auto* p = std::get_if<import::ImportProblem>(&named)) {
        checkProblem(*p, input.path);
        return 0;
    }
    checkItems(table, std::get<import::ItemSet>(named), false);
    return 0;
}
