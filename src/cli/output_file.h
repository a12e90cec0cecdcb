// Outputs other than the report are written whole or not at all: into a new
// file beside the target, renamed over it only once complete.
#pragma once

#include <optional>
#include <string>

#include "platform/file_problem.h"

namespace cli {

// Nothing once `bytes` are the whole file at `path`, or why they are not
// (and the file of that name is as it was).
std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace cli
