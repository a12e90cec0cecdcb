// A file of the host system named by a UTF-8 path, read and written in
// whole bytes, closed when dropped. Failures come back as a FileProblem with
// the system's error as a C library code (file::SystemError), so that it is
// worded the same on every system ("No such file or directory").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/file_problem.h"

namespace platform {

class NativeFile {
public:
    NativeFile() = default;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile();

    // An open file, or why it cannot be opened. A folder is refused
    // (file::IsFolder).
    static std::variant<NativeFile, FileProblem> openForReading(const std::string& path);
    // Creates the file or empties an existing one; or why it cannot.
    static std::variant<NativeFile, FileProblem> createForWriting(const std::string& path);
    // Creates a file that is not there yet; an existing one is left alone
    // and refused (alreadyThere is then true).
    static std::variant<NativeFile, FileProblem> createNew(const std::string& path, bool& alreadyThere);

    bool isOpen() const { return handle_ != kClosed; }
    // The number of bytes read, 0 at the end of the file; or why reading failed.
    std::variant<std::size_t, FileProblem> read(char* buffer, std::size_t size);
    // Nothing once every byte is written, or why not.
    std::optional<FileProblem> writeAll(const char* data, std::size_t size);
    // Hands what was written to the disk itself, so that a file renamed
    // into place after it is not found empty after a power cut; or why not.
    std::optional<FileProblem> syncToDisk();
    // Nothing, or what the system reports lost of the buffered data.
    std::optional<FileProblem> close();

private:
    static constexpr std::intptr_t kClosed = -1;
    explicit NativeFile(std::intptr_t handle) : handle_(handle) {}
    // A file descriptor or a Windows HANDLE, by host.
    std::intptr_t handle_ = kClosed;
};

}  // namespace platform
