// Delimited text files (CSV, TSV, semicolon-separated): a header row of item
// names, then one row per case. Parsing is libcsv's; the delimiter is
// declared by Excel's first line "sep=;" or else guessed over the first
// lines (delimiter_guess.h), and the encoding decided by text_decoding.h.
#pragma once

#include <string>

#include "import/import_problem.h"
#include "import/raw_table.h"
#include "import/text_decoding.h"

namespace import {

// Empty fields, NA and '.' (blanks around them ignored) are missing answers.
bool isMissingText(std::string_view field);

Imported<RawTable> readDelimitedFile(const std::string& path, TextChoice encoding = TextChoice::guess);

}  // namespace import
