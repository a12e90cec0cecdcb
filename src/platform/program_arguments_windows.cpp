#include "platform/program_arguments.h"

#include <memory>

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

namespace platform {

namespace {

std::string utf8(const wchar_t* wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();  // the terminating zero the call counts
    return out;
}

struct LocalFreer {
    void operator()(wchar_t** p) const { LocalFree(p); }
};

}  // namespace

std::vector<std::string> programArguments(int, char**)
{
    // The same splitting rules (quotes, backslashes) as the C runtime's argv.
    int n = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &n));
    std::vector<std::string> out;
    if (!wide)
        return out;
    for (int i = 1; i < n; ++i)
        out.push_back(utf8(wide.get()[i]));
    return out;
}

}  // namespace platform
