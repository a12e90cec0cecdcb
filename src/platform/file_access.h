// Whether a file could be written, asked before anything is written, so that
// a run refuses a path it cannot use while every file is still untouched.
#pragma once

#include <optional>
#include <string>

#include "platform/file_problem.h"

namespace platform {

enum class Replacement {
    inPlace,      // an existing file is truncated and rewritten
    throughCopy,  // a new file is written beside it, then renamed over it
};

// Why `path` cannot be created or replaced by this process, or nothing: its
// folder is missing or not writable, or it is a folder or a read-only file.
std::optional<FileProblem> whyCannotWrite(const std::string& path, Replacement how);

}  // namespace platform
