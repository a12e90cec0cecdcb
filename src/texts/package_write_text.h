// The messages of the tools that write SPSS and Stata files (the fuzz
// target's seeds, the shipped example) when a file is not written.
#pragma once

#include <string>

#include "import/package_writer.h"

namespace texts {

// "cannot create <path>", "cannot write <path>", or ReadStat's reason.
std::string packageWriteProblemText(const std::string& path, const import::PackageWriteProblem& p);

}  // namespace texts
