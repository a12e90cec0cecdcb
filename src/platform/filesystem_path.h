// The program's UTF-8 file names as std::filesystem takes them, and back.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// On POSIX a path is its bytes and passes unchanged. On Windows
// std::filesystem::path(std::string) reads the bytes in a narrow code page,
// not as UTF-8, and string() writes another: a Japanese name came back as
// other characters and named no file. There the conversion goes through the
// wide characters the Windows path holds.
std::filesystem::path filesystemPath(const std::string& utf8);
std::string utf8Text(const std::filesystem::path& path);

}  // namespace platform
