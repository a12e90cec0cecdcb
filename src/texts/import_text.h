// The sentences for a data file that cannot be used, one per kind of
// import::ImportProblem: the file first, then the place (line; row and
// column) and what is wrong there. The command line, the matrix view and the
// R and Python packages all say these.
#pragma once

#include <string>

#include "import/import_problem.h"

namespace texts {

std::string importProblemText(const import::ImportProblem& p);

// Where a cell stands, in the user's words: "row 3 (line 4)" in a text file,
// "case 3" in a statistical package's file.
std::string rowPlace(const import::CellPlace& at);

// A delimiter by its name: "tab", "comma", "semicolon", "blank", or the
// character in quotes ('|').
std::string delimiterName(char d);

}  // namespace texts
