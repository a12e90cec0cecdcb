// Outputs other than the report are written whole or not at all: into a new
// file beside the target, renamed over it only once complete; a pipe or a
// device (/dev/stdout) is written in place.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_problem.h"

namespace cli {

// Nothing once `bytes` are the whole file at `path`, or why they are not
// (in the system's words, and the file of that name is as it was).
std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const std::string& bytes);

// The same for a file whose text `write` hands to its sink piece after
// piece (false from the sink: stop); a file too large to be held whole.
using PieceWriter = std::function<bool(const std::function<bool(std::string_view)>& sink)>;
std::optional<platform::FileProblem> writeWholeFile(const std::string& path, const PieceWriter& write);

}  // namespace cli
