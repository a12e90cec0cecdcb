#include "platform/console.h"

#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace platform {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::optional<std::size_t> terminalColumns(std::FILE* stream)
{
    const int descriptor = fileno(stream);
    winsize size{};
    // A terminal that was never given a size (a bare pty, a serial line) reports 0.
    if (descriptor < 0 || ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return std::nullopt;
    return size.ws_col;
}

// The signals are blocked in every thread and taken by sigtimedwait on the
// watch's thread: nothing runs inside a signal handler, and no process-wide
// flag is needed.
struct InterruptWatch::Impl {
    std::function<void()> onInterrupt;
    sigset_t signals{};
    sigset_t previousMask{};
    std::atomic<bool> stop{false};
    std::atomic<bool> interrupted{false};
    std::thread watcher;

    void watch()
    {
        const timespec tick{0, 50 * 1000 * 1000};
        while (!stop.load(std::memory_order_acquire)) {
            siginfo_t info{};
            if (sigtimedwait(&signals, &info, &tick) < 0)
                continue;  // the tick passed, or an unrelated interruption
            if (interrupted.exchange(true))
                std::_Exit(130);  // asked twice: the user wants out now
            if (onInterrupt)
                onInterrupt();
        }
    }
};

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt) : impl_(std::make_unique<Impl>())
{
    impl_->onInterrupt = std::move(onInterrupt);
    sigemptyset(&impl_->signals);
    sigaddset(&impl_->signals, SIGINT);
    sigaddset(&impl_->signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &impl_->signals, &impl_->previousMask);
    impl_->watcher = std::thread([impl = impl_.get()] { impl->watch(); });
}

InterruptWatch::~InterruptWatch()
{
    impl_->stop.store(true, std::memory_order_release);
    impl_->watcher.join();
    pthread_sigmask(SIG_SETMASK, &impl_->previousMask, nullptr);
}

bool InterruptWatch::interrupted() const noexcept { return impl_->interrupted.load(); }

Utf8ConsoleOutput::Utf8ConsoleOutput() = default;
Utf8ConsoleOutput::~Utf8ConsoleOutput() = default;

void writeText(std::FILE* stream, std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

EraseLineEscape::EraseLineEscape(std::FILE*) {}
EraseLineEscape::~EraseLineEscape() = default;

}  // namespace platform
