// Outputs other than the report are written whole or not at all: into a new
// file beside the target, renamed over it only once complete.
#pragma once

#include <string>

namespace cli {

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& reason);

}  // namespace cli
