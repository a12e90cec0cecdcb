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
#include <string>
#include <variant>
#include <vector>

#include "import/item_coding.h"
#include "import/readstat_reader.h"

#include "import_checks.h"
#include "mem_file.h"

using fuzzsupport::check;
using fuzzsupport::checkItems;
using fuzzsupport::checkProblem;
using fuzzsupport::MemFile;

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
    check(!table.rowLines, "lines in a file without lines");
    for (const import::RawColumn& c : table.columns)
        check(c.cells.size() == static_cast<std::size_t>(table.rows), "a column of another length");

    auto chosen = import::chooseItems(table, {});
    if (auto* p = std::get_if<import::ImportProblem>(&chosen)) {
        checkProblem(*p, input.path);
        return 0;
    }
    checkItems(table, std::get<import::ItemSet>(chosen), true, import::kMaxItemCategories);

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
    checkItems(table, std::get<import::ItemSet>(named), false, import::kMaxItemCategories);
    return 0;
}
