#include "platform/file_access.h"

#include <cerrno>

#include <windows.h>

#include "platform/wide_path_windows.h"

namespace platform {

namespace {

FileProblem systemProblem(int error) { return FileProblem{file::SystemError{error}}; }

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return ".";
    // "C:\" and "\" keep their separator: they are the root, not an empty name.
    if (slash == 0 || (slash == 2 && path[1] == ':'))
        return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// The attributes of `path`, or INVALID_FILE_ATTRIBUTES (then GetLastError says why).
DWORD attributesOf(const std::string& path)
{
    const std::wstring wide = widePath(path);
    if (wide.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributesW(wide.c_str());
}

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

// Windows decides write access by the folder's access list when the file is
// created; what can be told beforehand without writing is whether the folder
// exists and whether the file is a folder or read-only.
std::optional<FileProblem> whyCannotWrite(const std::string& path, Replacement)
{
    const DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return FileProblem{file::IsFolder{}};
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return systemProblem(EACCES);
        return std::nullopt;
    }
    const DWORD error = GetLastError();
    if (!isMissing(error))
        return systemProblem(error == ERROR_ACCESS_DENIED ? EACCES : ENOENT);
    const std::string folder = folderOf(path);
    const DWORD folderAttributes = attributesOf(folder);
    if (folderAttributes == INVALID_FILE_ATTRIBUTES)
        return FileProblem{file::FolderMissing{folder}};
    if (!(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FileProblem{file::NotAFolder{folder}};
    return std::nullopt;
}

FileKind fileKind(const std::string& path)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileKind::missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileKind::folder;
    // NUL, CON and pipes have attributes too; only a disk file can be replaced.
    HANDLE h = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FileKind::regular;
    const DWORD type = GetFileType(h);
    CloseHandle(h);
    return type == FILE_TYPE_DISK ? FileKind::regular : FileKind::other;
}

std::optional<FileProblem> replaceFile(const std::string& from, const std::string& to)
{
    if (!MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return systemProblem(GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO);
    return std::nullopt;
}

void removeFile(const std::string& path) { DeleteFileW(widePath(path).c_str()); }

// Windows keeps a file's rights in its folder's access list, which the new
// file inherits as the old one did.
void copyAccessRights(const std::string&, const std::string&) {}

}  // namespace platform
