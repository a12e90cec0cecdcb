// Reads a questionnaire's data file of any supported kind, chosen by its
// extension: .sav and .zsav (SPSS), .dta (Stata), anything else delimited text.
#pragma once

#include <string>

#include "import/import_problem.h"
#include "import/raw_table.h"

namespace import {

Imported<RawTable> readDataFile(const std::string& path);

}  // namespace import
