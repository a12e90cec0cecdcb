#include "platform/native_file.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileProblem systemProblem(int error) { return FileProblem{file::SystemError{error}}; }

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
    // Without this test a self-move would close the very file it is meant to keep.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, kClosed);
    }
    return *this;
}

NativeFile::~NativeFile()
{
    close();
}

std::variant<NativeFile, FileProblem> NativeFile::openForReading(const std::string& path)
{
    // Not blocking, so that a pipe with no writer is refused rather than
    // waited on; a file's reads never block, and the flag is cleared below.
    int fd = openNoInterrupt(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0)
        return systemProblem(errno);
    NativeFile file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return systemProblem(errno);
    if (S_ISDIR(st.st_mode))
        return FileProblem{file::IsFolder{}};
    // A device or a pipe may never end (/dev/zero) and cannot be read twice.
    if (!S_ISREG(st.st_mode))
        return FileProblem{file::NotAFile{}};
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return systemProblem(errno);
    return file;
}

std::variant<NativeFile, FileProblem> NativeFile::createForWriting(const std::string& path)
{
    // 0666 so that the user's umask decides, as for any file an editor saves.
    int fd = openNoInterrupt(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemProblem(errno);
    return NativeFile(fd);
}

std::variant<NativeFile, FileProblem> NativeFile::createNew(const std::string& path, bool& alreadyThere)
{
    int fd = openNoInterrupt(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    alreadyThere = fd < 0 && errno == EEXIST;
    if (fd < 0)
        return systemProblem(errno);
    return NativeFile(fd);
}

std::variant<std::size_t, FileProblem> NativeFile::read(char* buffer, std::size_t size)
{
    for (;;) {
        ssize_t got = ::read(static_cast<int>(handle_), buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return systemProblem(errno);
    }
}

std::optional<FileProblem> NativeFile::writeAll(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(static_cast<int>(handle_), data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return systemProblem(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<FileProblem> NativeFile::syncToDisk()
{
    while (::fsync(static_cast<int>(handle_)) != 0)
        if (errno != EINTR)
            return systemProblem(errno);
    return std::nullopt;
}

std::optional<FileProblem> NativeFile::close()
{
    if (handle_ == kClosed)
        return std::nullopt;
    int rc = ::close(static_cast<int>(std::exchange(handle_, kClosed)));
    // After EINTR the descriptor is gone on Linux and nothing is known lost.
    if (rc != 0 && errno != EINTR)
        return systemProblem(errno);
    return std::nullopt;
}

}  // namespace platform
