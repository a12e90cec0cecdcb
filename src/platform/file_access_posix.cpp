/*
 * Answers whether a path can be written, and renames, removes or re-modes files, all through POSIX
 * calls on the path text. Each question is put to the system afresh; nothing is cached or held
 * open between calls. stat follows links while rename does not, so folder checks go through
 * writtenPath first. errno is read straight after the failing call, before another can change it.
 */
#include "platform/file_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/same_file.h"

namespace platform {

namespace {

FileProblem systemProblem(int error) { return FileProblem{file::SystemError{error}}; }
FileProblem folderNotWritable(int error) { return FileProblem{file::FolderNotWritable{{error}}}; }

// Works on the text alone, so links must be resolved beforehand: "a.txt" gives ".", "/a.txt" gives
// "/", "/x/a.txt" gives "/x".
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<FileProblem> whyCannotWrite(const std::string& path, Replacement how)
{
    struct stat st{};
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return FileProblem{file::IsFolder{}};
        if (access(path.c_str(), W_OK) != 0)
            return systemProblem(errno);
        // Rewriting in place adds no folder entry, so the file's own permission is enough here.
        if (how == Replacement::inPlace || !S_ISREG(st.st_mode))
            return std::nullopt;
        const std::string folder = folderOf(writtenPath(path));
        // Adding or renaming an entry needs both write and search permission on the folder.
        if (access(folder.c_str(), W_OK | X_OK) != 0)
            return folderNotWritable(errno);
        return std::nullopt;
    }
    // ENOENT covers a missing file, a missing folder and a link to nothing; the folder's own stat
    // below tells them apart.
    if (errno != ENOENT)
        return systemProblem(errno);
    // A link whose target is still to be made creates that target.
    const std::string folder = folderOf(writtenPath(path));
    struct stat fs{};
    if (stat(folder.c_str(), &fs) != 0)
        return FileProblem{file::FolderMissing{folder}};
    if (!S_ISDIR(fs.st_mode))
        return FileProblem{file::NotAFolder{folder}};
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return folderNotWritable(errno);
    return std::nullopt;
}

FileKind fileKind(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        return FileKind::missing;
    if (S_ISREG(st.st_mode))
        return FileKind::regular;
    return S_ISDIR(st.st_mode) ? FileKind::folder : FileKind::other;
}

std::optional<FileProblem> replaceFile(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return systemProblem(errno);
    return std::nullopt;
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

void copyAccessRights(const std::string& from, const std::string& to)
{
    struct stat st{};
    // The mask drops the file type bits and keeps the permission, setuid, setgid and sticky bits.
    if (stat(from.c_str(), &st) == 0)
        chmod(to.c_str(), st.st_mode & 07777);
}

}  // namespace platform
