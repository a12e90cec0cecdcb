// A whole file's bytes, read through the platform's files (UTF-8 paths on
// every host).
#pragma once

#include <string>
#include <variant>

#include "platform/file_problem.h"

namespace platform {

std::variant<std::string, FileProblem> readWholeFile(const std::string& path);

}  // namespace platform
