// SPSS (.sav, .zsav) and Stata (.dta) data files through ReadStat: the
// variables with their values, value labels and missing-value rules.
#pragma once

#include <string>

#include "import/import_problem.h"
#include "import/package_format.h"
#include "import/raw_table.h"

namespace import {

// SPSS system-missing and user-missing values and Stata's . and .a to .z
// become missing cells; string variables give text cells.
Imported<RawTable> readPackageFile(const std::string& path, PackageFormat format);

}  // namespace import
