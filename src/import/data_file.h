// Reads a questionnaire's data file of any supported kind, chosen by its
// extension: .sav and .zsav (SPSS), .dta (Stata), anything else delimited text.
#pragma once

#include <string>

#include "import/import_problem.h"
#include "import/raw_table.h"
#include "import/text_decoding.h"

namespace import {

// `encoding` applies to delimited text only.
Imported<RawTable> readDataFile(const std::string& path, TextChoice encoding = TextChoice::guess);

}  // namespace import
