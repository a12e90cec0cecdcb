#include "platform/console.h"

#include <cstdlib>

#include <windows.h>

namespace platform {

bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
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

}  // namespace platform
