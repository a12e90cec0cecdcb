// What a command-line front end needs of the console it runs in: whether
// standard error is a terminal, and a watch for Ctrl-C.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace platform {

// True when standard error is a terminal (so a progress line may be redrawn).
bool standardErrorIsTerminal();

// While it lives, Ctrl-C (SIGINT) and a termination request (SIGTERM) do not
// end the process: the first one calls `onInterrupt` once, on a thread of the
// watch's own; a second one ends the process at once with status 130. Make
// it before any other thread starts, so that every thread leaves the signals
// to the watch.
class InterruptWatch {
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool interrupted() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
