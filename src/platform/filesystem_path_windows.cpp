/*
 * Converts between the program's UTF-8 strings and std::filesystem::path, whose native text on
 * Windows is UTF-16; widePath serves one direction and WideCharToMultiByte the other.
 */
#include "platform/filesystem_path.h"

#include <climits>

#include <windows.h>

#include "platform/wide_path_windows.h"

namespace platform {

std::filesystem::path filesystemPath(const std::string& utf8)
{
    std::wstring wide = widePath(utf8);
    // Not UTF-8 (no name the program makes): its bytes, as before, rather than nothing.
    if (wide.empty() && !utf8.empty())
        return std::filesystem::path(utf8);
    return std::filesystem::path(std::move(wide));
}

std::string utf8Text(const std::filesystem::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wide.size());
    // With no output buffer this call only measures; its byte count sizes the string that the
    // second call fills. The explicit length keeps a terminating zero out of the count.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace platform
