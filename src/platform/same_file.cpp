#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/filesystem_path.h"

namespace platform {

namespace {

// Beyond this many links in a row the system refuses the path itself (ELOOP).
constexpr int kMostLinksFollowed = 40;

}  // namespace

bool isSameFile(const std::string& existing, const std::string& candidate)
{
    if (existing == candidate)
        return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path candidatePath = filesystemPath(candidate);
    if (!fs::exists(candidatePath, ec) || ec)
        return false;
    const bool same = fs::equivalent(filesystemPath(existing), candidatePath, ec);
    return !ec && same;
}

std::string writtenPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(filesystemPath(path), ec);
    if (ec)
        p = filesystemPath(path);
    for (int step = 0; step < kMostLinksFollowed; ++step) {
        // The folder as the system finds it (its links followed); the last
        // name may be a link whose target is still to be made, which
        // weakly_canonical would leave unfollowed.
        const fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
        if (!ec)
            p = folder / p.filename();
        if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec)
            break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec)
            break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return utf8Text(p.lexically_normal());
}

bool writeOneFile(const std::string& a, const std::string& b)
{
    return writtenPath(a) == writtenPath(b) || isSameFile(a, b);
}

}  // namespace platform
