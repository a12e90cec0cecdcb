#include "platform/console.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <io.h>
#include <windows.h>

#include "platform/wide_path_windows.h"

namespace platform {

bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

namespace {

// The console behind the stream, or null when it is a file, a pipe or nothing.
HANDLE consoleOf(std::FILE* stream)
{
    const int descriptor = _fileno(stream);
    if (descriptor < 0)
        return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || GetConsoleMode(handle, &mode) == 0)
        return nullptr;
    return handle;
}

}  // namespace

std::optional<std::size_t> terminalColumns(std::FILE* stream)
{
    const HANDLE console = consoleOf(stream);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // The buffer's width, not the window's: text wraps at the buffer's edge
    // (a window narrower than its buffer scrolls sideways instead).
    if (console == nullptr || GetConsoleScreenBufferInfo(console, &info) == 0 || info.dwSize.X <= 0)
        return std::nullopt;
    return static_cast<std::size_t>(info.dwSize.X);
}

namespace {

struct WatchState {
    std::function<void()> onInterrupt;
    std::atomic<bool> interrupted{false};
};

// Windows calls a console control handler on a thread it starts for the
// event, and the handler takes no argument: the one live watch is found
// through this pointer, the only process-wide state of the watch.
std::atomic<WatchState*> liveWatch{nullptr};

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    WatchState* watch = liveWatch.load();
    if (watch == nullptr)
        return FALSE;
    if (watch->interrupted.exchange(true))
        std::_Exit(130);  // asked twice: the user wants out now
    if (watch->onInterrupt)
        watch->onInterrupt();
    return TRUE;
}

}  // namespace

struct InterruptWatch::Impl {
    WatchState state;
};

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) : impl_(std::make_unique<Impl>())
{
    impl_->state.onInterrupt = std::move(onInterrupt);
    liveWatch.store(&impl_->state);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

InterruptWatch::~InterruptWatch()
{
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    liveWatch.store(nullptr);
}

bool InterruptWatch::interrupted() const noexcept { return impl_->state.interrupted.load(); }

Utf8ConsoleOutput::Utf8ConsoleOutput() : previousCodePage_(GetConsoleOutputCP())
{
    // 0: no console (output redirected from a program without one): bytes pass as they are.
    if (previousCodePage_ != 0)
        SetConsoleOutputCP(CP_UTF8);
}

Utf8ConsoleOutput::~Utf8ConsoleOutput()
{
    if (previousCodePage_ != 0)
        SetConsoleOutputCP(previousCodePage_);
}

void writeText(std::FILE* stream, std::string_view utf8)
{
    const HANDLE console = consoleOf(stream);
    const std::wstring wide = console != nullptr ? widePath(std::string(utf8)) : std::wstring();
    if (wide.empty()) {  // not a console, nothing to write, or not UTF-8: the bytes as they are
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        return;
    }
    // What went through the C runtime before stays before this text.
    std::fflush(stream);
    // Consoles have refused single writes of many kilobytes; a surrogate
    // pair is not split between two writes.
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < wide.size();) {
        std::size_t n = (std::min)(kPiece, wide.size() - at);
        if (at + n < wide.size() && wide[at + n - 1] >= 0xD800 && wide[at + n - 1] <= 0xDBFF)
            --n;
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(n), &written, nullptr) == 0
            || written == 0)
            return;
        at += written;
    }
}

EraseLineEscape::EraseLineEscape(std::FILE* stream)
{
    const HANDLE console = consoleOf(stream);
    DWORD mode = 0;
    if (console == nullptr || GetConsoleMode(console, &mode) == 0)
        return;  // a file or pipe: the escape goes into it as bytes, as elsewhere
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        if (SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
            works_ = false;
            return;
        }
        console_ = console;
        previousMode_ = mode;
    }
    // Wine's console window accepts the flag, reports it set, and still
    // shows the escape as characters: only the cursor tells. An escape that
    // was taken leaves it where it was; one that was shown is blanked out.
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    DWORD written = 0;
    if (GetConsoleScreenBufferInfo(console, &before) == 0
        || WriteConsoleW(console, L"\x1b[K", 3, &written, nullptr) == 0
        || GetConsoleScreenBufferInfo(console, &after) == 0)
        return;
    if (after.dwCursorPosition.X == before.dwCursorPosition.X && after.dwCursorPosition.Y == before.dwCursorPosition.Y)
        return;
    SetConsoleCursorPosition(console, before.dwCursorPosition);
    WriteConsoleW(console, L"   ", 3, &written, nullptr);
    SetConsoleCursorPosition(console, before.dwCursorPosition);
    works_ = false;
}

EraseLineEscape::~EraseLineEscape()
{
    if (console_ != nullptr)
        SetConsoleMode(static_cast<HANDLE>(console_), previousMode_);
}

}  // namespace platform
