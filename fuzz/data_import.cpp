// Arbitrary bytes as a questionnaire's delimited data file: the reader and
// the coding of items must end in items whose codes fit their categories, or
// in a refusal that names the file, never a crash or a hang.

#include <cstdint>
#include <string>
#include <variant>

#include "import/csv_reader.h"
#include "import/item_coding.h"

#include "import_checks.h"
#include "mem_file.h"

using fuzzsupport::check;
using fuzzsupport::checkItems;
using fuzzsupport::checkProblem;
using fuzzsupport::MemFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const MemFile input("fuzz-data");
    input.fill(data, size);

    // Each encoding a user may choose, taken from the input's length so that
    // the file's bytes stay those of the corpus.
    const auto encoding = static_cast<import::TextChoice>(size % 4);
    auto raw = import::readDelimitedFile(input.path, encoding);
    if (auto* p = std::get_if<import::ImportProblem>(&raw)) {
        checkProblem(*p, input.path);
        return 0;
    }
    const import::RawTable& table = std::get<import::RawTable>(raw);
    check(table.rowLines && table.rowLines->size() == static_cast<std::size_t>(table.rows), "a row without its line");
    for (const import::RawColumn& c : table.columns)
        check(c.cells.size() == static_cast<std::size_t>(table.rows), "a column of another length");

    auto chosen = import::chooseItems(table, {});
    if (auto* p = std::get_if<import::ImportProblem>(&chosen)) {
        checkProblem(*p, input.path);
        return 0;
    }
    checkItems(table, std::get<import::ItemSet>(chosen), true, import::kMaxDefaultCategories);
    return 0;
}
