// What a command-line front end needs of the console it runs in: whether
// standard error is a terminal and how wide it is, a watch for Ctrl-C, UTF-8
// output and the erase-line escape of a redrawn progress line.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace platform {

// True when standard error is a terminal (so a progress line may be redrawn).
bool standardErrorIsTerminal();

// How many characters a row of the terminal or console behind `stream` holds
// now (a longer line wraps onto the next row); none for a file, a pipe, or a
// terminal that does not say. Asked again each time: the user may resize it.
std::optional<std::size_t> terminalColumns(std::FILE* stream);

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

// Writes the UTF-8 text to the stream as the user will read it. On Windows a
// console shows it as its characters (written as UTF-16 to the console, since
// the C runtime's text mode would pass it through a narrow code page); a file
// or pipe, and every stream elsewhere, gets the UTF-8 bytes.
void writeText(std::FILE* stream, std::string_view utf8);

// While it lives, the console behind `stream` takes the escape that erases to
// the end of the line. A Windows console does so only once asked to (virtual
// terminal processing, put back as it was at the end); older consoles and
// Wine's cannot, and then works() is false and a redrawn line must blank the
// rest of the previous one itself. Terminals elsewhere, files and pipes: true.
class EraseLineEscape {
public:
    explicit EraseLineEscape(std::FILE* stream);
    ~EraseLineEscape();
    EraseLineEscape(const EraseLineEscape&) = delete;
    EraseLineEscape& operator=(const EraseLineEscape&) = delete;

    bool works() const noexcept { return works_; }

private:
    void* console_ = nullptr;  // the console whose mode is to be put back
    unsigned long previousMode_ = 0;
    bool works_ = true;
};

}  // namespace platform
