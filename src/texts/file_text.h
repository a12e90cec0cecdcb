// Why a file could not be opened, read or written, as the user reads it after
// the file's name: one sentence per kind of platform::FileProblem, the same
// for the windows, the command line and the R and Python packages.
#pragma once

#include <string>

#include "platform/file_problem.h"

namespace texts {

// What is wrong, without the file or the line: "No such file or directory",
// "it is a folder, not a file", "this line is longer than 1 MiB of text".
std::string fileProblemText(const platform::FileProblem& p);

}  // namespace texts
