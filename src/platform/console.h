// What a command-line front end needs of the console it runs in: whether
// standard error is a terminal, a watch for Ctrl-C, and UTF-8 output.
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

// While it lives, the console shows the program's UTF-8 messages as text.
// On Windows it switches the console's output code page to UTF-8 and back
// (a Japanese console is at 932 otherwise); terminals elsewhere already take
// UTF-8 and nothing changes.
class Utf8ConsoleOutput {
public:
    Utf8ConsoleOutput();
    ~Utf8ConsoleOutput();
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;

private:
    unsigned previousCodePage_ = 0;
};

}  // namespace platform
