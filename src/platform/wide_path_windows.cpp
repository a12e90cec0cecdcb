/*
 * Converts in two passes of the same system call, the first to measure and the second to fill.
 */
#include "platform/wide_path_windows.h"

#include <climits>

#include <windows.h>

namespace platform {

std::wstring widePath(const std::string& utf8)
{
    // The system call takes the length as an int and treats zero as an error.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                      static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                        wide.data(), n);
    return wide;
}

}  // namespace platform
