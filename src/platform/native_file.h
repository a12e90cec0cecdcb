// A file of the host system named by a UTF-8 path, read and written in
// whole bytes, closed when dropped. Failures come back as the sentence the
// user reads, the same words on every system ("No such file or directory").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class NativeFile {
public:
    NativeFile() = default;
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile();

    // An open file, or a closed one with the reason in `error`. A folder is
    // refused with "it is a folder, not a file".
    static NativeFile openForReading(const std::string& path, std::string& error);
    // Creates the file or empties an existing one.
    static NativeFile createForWriting(const std::string& path, std::string& error);

    bool isOpen() const { return handle_ != kClosed; }
    // The number of bytes read, 0 at the end of the file, -1 with `error` set.
    long long read(char* buffer, std::size_t size, std::string& error);
    bool writeAll(const char* data, std::size_t size, std::string& error);
    // False with `error` set when the system reports that buffered data was lost.
    bool close(std::string& error);

private:
    static constexpr std::intptr_t kClosed = -1;
    explicit NativeFile(std::intptr_t handle) : handle_(handle) {}
    // A file descriptor or a Windows HANDLE, by host.
    std::intptr_t handle_ = kClosed;
};

}  // namespace platform
