#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

namespace platform {

bool isSameFile(const std::string& existing, const std::string& candidate)
{
    if (existing == candidate)
        return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(fs::path(candidate), ec) || ec)
        return false;
    const bool same = fs::equivalent(fs::path(existing), fs::path(candidate), ec);
    return !ec && same;
}

}  // namespace platform
