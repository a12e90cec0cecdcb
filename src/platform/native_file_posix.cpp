#include "platform/native_file.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string reason(int error) { return std::generic_category().message(error); }

int openNoInterrupt(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        std::string ignored;
        close(ignored);
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

NativeFile::~NativeFile()
{
    std::string ignored;
    close(ignored);
}

NativeFile NativeFile::openForReading(const std::string& path, std::string& error)
{
    int fd = openNoInterrupt(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        error = reason(errno);
        return {};
    }
    NativeFile file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = reason(errno);
        return {};
    }
    if (S_ISDIR(st.st_mode)) {
        error = "it is a folder, not a file";
        return {};
    }
    return file;
}

NativeFile NativeFile::createForWriting(const std::string& path, std::string& error)
{
    // 0666 so that the user's umask decides, as for any file an editor saves.
    int fd = openNoInterrupt(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = reason(errno);
        return {};
    }
    return NativeFile(fd);
}

long long NativeFile::read(char* buffer, std::size_t size, std::string& error)
{
    for (;;) {
        ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
        if (got >= 0)
            return got;
        if (errno != EINTR) {
            error = reason(errno);
            return -1;
        }
    }
}

bool NativeFile::writeAll(const char* data, std::size_t size, std::string& error)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(static_cast<int>(handle_), data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = reason(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool NativeFile::close(std::string& error)
{
    if (handle_ == kClosed)
        return true;
    int rc = ::close(static_cast<int>(std::exchange(handle_, kClosed)));
    // After EINTR the descriptor is gone on Linux and nothing is known lost.
    if (rc != 0 && errno != EINTR) {
        error = reason(errno);
        return false;
    }
    return true;
}

}  // namespace platform
