/*
 * Copies bytes both ways without validation, so names that are not UTF-8 survive.
 */
#include "platform/filesystem_path.h"

namespace platform {

std::filesystem::path filesystemPath(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string utf8Text(const std::filesystem::path& path) { return path.string(); }

}  // namespace platform
