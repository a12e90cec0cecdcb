/*
 * Carries out NativeFile on Win32 handles. The opening functions widen the path, open it with
 * CreateFileW and wrap the handle in an object that owns it; reading, writing and flushing then
 * use that handle until close gives it up. Errors of the Win32 calls pass through systemProblem,
 * which turns them into errno values. The destructor and move assignment rely on close doing
 * nothing for an object that holds no handle.
 */
#include "platform/native_file.h"

#include <cerrno>
#include <utility>

#include <windows.h>

#include "platform/wide_path_windows.h"

namespace platform {

namespace {

// Windows' own messages follow the display language; the program's texts are
// the same on every system, so the common errors are told by the C library's
// codes, and worded in its words.
FileProblem systemProblem(DWORD error)
{
    // Codes not listed below stay EIO.
    int code = EIO;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        code = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    // A file that another process holds open or locked is told as access denied.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        code = EACCES;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        code = ENOSPC;
        break;
    case ERROR_WRITE_PROTECT:
        code = EROFS;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        code = ENAMETOOLONG;
        break;
    default:
        break;
    }
    return FileProblem{file::SystemError{code}};
}

// A failed query counts as no folder, which leaves it to the CreateFileW that follows to report
// the actual error. Asked first because CreateFileW, without backup semantics, refuses a folder as
// mere access denied.
bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE asHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

// The source is left at kClosed, so its destructor does not close the handle that moved here.
NativeFile::NativeFile(NativeFile&& other) noexcept : handle_(std::exchange(other.handle_, kClosed)) {}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    // Without this test a self-move would close the file it is meant to keep.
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
    const std::wstring wide = widePath(path);
    if (wide.empty())
        return FileProblem{file::SystemError{ENOENT}};
    if (isFolder(wide))
        return FileProblem{file::IsFolder{}};
    // Others may keep the file open for writing, as editors and Excel do.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return systemProblem(GetLastError());
    // Owned from here on, so the early return below closes the handle too.
    NativeFile file(reinterpret_cast<std::intptr_t>(h));
    // A device or a pipe (CON, \\.\pipe\...) may never end and cannot be read twice.
    if (GetFileType(h) != FILE_TYPE_DISK)
        return FileProblem{file::NotAFile{}};
    return file;
}

std::variant<NativeFile, FileProblem> NativeFile::createForWriting(const std::string& path)
{
    const std::wstring wide = widePath(path);
    if (wide.empty())
        return FileProblem{file::SystemError{ENOENT}};
    if (isFolder(wide))
        return FileProblem{file::SystemError{EISDIR}};
    // CREATE_ALWAYS empties an existing file; others may read it while it is open here, but not
    // open it for writing.
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return systemProblem(GetLastError());
    return NativeFile(reinterpret_cast<std::intptr_t>(h));
}

std::variant<NativeFile, FileProblem> NativeFile::createNew(const std::string& path, bool& alreadyThere)
{
    // Set before the early return for an unusable path, so the caller's flag has a value on each
    // way out.
    alreadyThere = false;
    const std::wstring wide = widePath(path);
    if (wide.empty())
        return FileProblem{file::SystemError{ENOENT}};
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Fetched once and first, since a later system call may replace the last error.
        const DWORD error = GetLastError();
        alreadyThere = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return systemProblem(error);
    }
    return NativeFile(reinterpret_cast<std::intptr_t>(h));
}

std::variant<std::size_t, FileProblem> NativeFile::read(char* buffer, std::size_t size)
{
    DWORD got = 0;
    // ReadFile counts in 32 bits, so one call asks for at most 1 GiB; a larger request comes back
    // short without being at the end, which only 0 marks.
    const DWORD wanted = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    if (!ReadFile(asHandle(handle_), buffer, wanted, &got, nullptr))
        return systemProblem(GetLastError());
    return static_cast<std::size_t>(got);
}

std::optional<FileProblem> NativeFile::writeAll(const char* data, std::size_t size)
{
    std::size_t done = 0;
    // Advances by what was really written, so a short write resumes where it stopped. With full
    // writes, 2.5 GiB goes out as 1, 1 and 0.5 GiB; size 0 makes no call.
    while (done < size) {
        const std::size_t left = size - done;
        const DWORD piece = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(asHandle(handle_), data + done, piece, &written, nullptr))
            return systemProblem(GetLastError());
        done += written;
    }
    return std::nullopt;
}

std::optional<FileProblem> NativeFile::syncToDisk()
{
    // FlushFileBuffers needs a handle with write access, so this belongs to files from
    // createForWriting or createNew.
    if (!FlushFileBuffers(asHandle(handle_)))
        return systemProblem(GetLastError());
    return std::nullopt;
}

std::optional<FileProblem> NativeFile::close()
{
    if (handle_ == kClosed)
        return std::nullopt;
    // The handle is forgotten before the result is known, so even after a failure a second close
    // does nothing.
    if (!CloseHandle(asHandle(std::exchange(handle_, kClosed))))
        return systemProblem(GetLastError());
    return std::nullopt;
}

}  // namespace platform
