// The fuzz targets' input as a file: one in-memory file per process, so that
// the readers open it by path like any file a user gives them.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzsupport {

// One in-memory file per process, reached through its /proc path so that the
// reader opens it like any other file.
struct MemFile {
    int fd = -1;
    std::string path;
    explicit MemFile(const char* name)
    {
        fd = memfd_create(name, 0);
        if (fd < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        char digits[16];
        path = "/proc/self/fd/" + std::string(digits, std::to_chars(digits, digits + sizeof digits, fd).ptr);
    }
    void fill(const std::uint8_t* data, std::size_t size) const
    {
        if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
    }
    std::string contents() const
    {
        std::string bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
        if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        return bytes;
    }
};

}  // namespace fuzzsupport
