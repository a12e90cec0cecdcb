/*
 * Compares the two texts first and asks the file system only when they differ; an error in either
 * lookup counts as a different file, not as a failure.
 */
#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/filesystem_path.h"

namespace platform {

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

}  // namespace platform
