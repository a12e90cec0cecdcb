// A file replaced whole: written into a new file beside the one its path
// finally names, and renamed over that one only once complete, so that a
// reader, or another run writing the same name at the same time, finds the
// earlier file or this one, never a mixture and never a part.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_access.h"
#include "platform/file_problem.h"
#include "platform/native_file.h"

namespace platform {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(ReplacingFile&& other) noexcept;
    ReplacingFile& operator=(ReplacingFile&& other) noexcept;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    // A file never committed is discarded.
    ~ReplacingFile();

    // Replacement::throughCopy: a new file beside the target (the end of
    // any links, so that a link stays a link), with the rights of the file
    // it replaces. A pipe or a device (/dev/stdout, /dev/null) is written in
    // place, since a rename would put a plain file where it was.
    // Replacement::inPlace: the file itself, emptied.
    static std::variant<ReplacingFile, FileProblem> create(const std::string& path, Replacement how);

    std::optional<FileProblem> writeAll(const char* data, std::size_t size);
    // Closes the file and puts it in the target's place; or why not, and
    // then the target is as it was (and the new file gone).
    std::optional<FileProblem> commit();
    // Closes without replacing anything: the new file is removed (a file
    // written in place keeps what was written).
    void discard();
    bool isOpen() const { return file_.isOpen(); }

private:
    NativeFile file_;
    std::string aside_;   // the new file; empty when written in place
    std::string target_;  // what it replaces
};

}  // namespace platform
