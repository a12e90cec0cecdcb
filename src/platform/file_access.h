// Whether a file could be written, asked before anything is written, so that
// a run refuses a path it cannot use while every file is still untouched.
#pragma once

#include <optional>
#include <string>

#include "platform/file_problem.h"

namespace platform {

enum class Replacement {
    inPlace,      // an existing file is truncated and rewritten
    throughCopy,  // a new file is written beside it, then renamed over it;
                  // what is not a regular file (a pipe, a device) is
                  // written in place, since a rename would put a plain file
                  // where it was
};

// Why `path` cannot be created or replaced by this process, or nothing: its
// folder is missing or not writable, or it is a folder or a read-only file.
// The folder that counts is the one of the file finally written, at the end
// of any links.
std::optional<FileProblem> whyCannotWrite(const std::string& path, Replacement how);

// What `path` names, its links followed.
enum class FileKind {
    missing,
    regular,
    folder,
    other,  // a device, a pipe, a socket
};
FileKind fileKind(const std::string& path);
// True when a file of that name is there for a write to replace (a device
// or a pipe too), not a folder and not nothing.
inline bool holdsAFile(const std::string& path)
{
    const FileKind kind = fileKind(path);
    return kind == FileKind::regular || kind == FileKind::other;
}

// Renames `from` over `to` in one step (a reader sees the old file or the
// new one); or why not, and both stay as they were.
std::optional<FileProblem> replaceFile(const std::string& from, const std::string& to);
// Removes the file if it is there; nothing is said if it is not.
void removeFile(const std::string& path);
// Gives `to` the access rights of the existing file `from`, where the host
// keeps them in the file (POSIX modes); a replaced file keeps its rights.
void copyAccessRights(const std::string& from, const std::string& to);

}  // namespace platform
