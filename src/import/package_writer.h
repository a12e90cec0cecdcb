// Writes small SPSS and Stata data files through ReadStat's writer: the
// test fixtures and the shipped example are made with it, so no file from
// elsewhere is needed to check the reader. The same variables give the same
// bytes on every run (the file's creation time is fixed).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "import/raw_table.h"
#include "import/readstat_reader.h"

namespace import {

struct WrittenVariable {
    std::string name;
    std::vector<double> values;                      // NaN: system-missing (SPSS) or . (Stata)
    std::vector<std::string> texts;                  // non-empty: a string variable instead
    std::vector<ValueLabel> labels;
    std::vector<double> userMissing;                 // SPSS: values declared missing
    std::vector<std::pair<std::size_t, char>> tagged;  // Stata: rows holding .a to .z
    std::string format;                              // display format, e.g. "%td" or "DATE11"
};

// Why a package file was not written, as values; texts::packageWriteProblemText
// words it for the tools that write the files.
namespace package_write {
struct CannotCreate {};  // the file could not be opened for writing
struct WriterFailed {    // ReadStat stopped writing
    std::string readstatReason;  // ReadStat's words for its status
};
struct CannotWrite {};  // the last bytes did not reach the file
}  // namespace package_write

using PackageWriteProblem =
    std::variant<package_write::CannotCreate, package_write::WriterFailed, package_write::CannotWrite>;

// Writes `variables` as one SPSS or Stata file at `path`, or says why not; an
// SPSS file named .zsav has its cases compressed.
std::optional<PackageWriteProblem> writePackageFile(const std::string& path, PackageFormat format,
                                                    const std::vector<WrittenVariable>& variables);

}  // namespace import
