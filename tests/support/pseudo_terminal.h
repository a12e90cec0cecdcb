// A terminal of a chosen width that a test writes to and reads back: the
// program sees a real terminal (isatty, its window size), the test the bytes
// that reached it. POSIX only.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace testsupport {

class PseudoTerminal {
public:
    explicit PseudoTerminal(unsigned short columns)
    {
        controller_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (controller_ < 0 || grantpt(controller_) != 0 || unlockpt(controller_) != 0)
            throw std::runtime_error("no pseudo-terminal");
        const int side = open(ptsname(controller_), O_RDWR | O_NOCTTY);
        if (side < 0)
            throw std::runtime_error("pseudo-terminal not opened");
        // Bytes as written: no "\r" put before each "\n".
        termios mode{};
        tcgetattr(side, &mode);
        cfmakeraw(&mode);
        tcsetattr(side, TCSANOW, &mode);
        fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
        terminal_ = fdopen(side, "w");
        resize(columns);
    }
    ~PseudoTerminal()
    {
        if (terminal_)
            std::fclose(terminal_);
        if (controller_ >= 0)
            close(controller_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The program's side.
    std::FILE* terminal() const { return terminal_; }

    void resize(unsigned short columns)
    {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        ioctl(controller_, TIOCSWINSZ, &size);
    }

    // What reached the terminal since the last call. The kernel hands the
    // bytes over on a worker of its own, so they are read until none has
    // come for a tenth of a second.
    std::string written()
    {
        std::fflush(terminal_);
        std::string text;
        char buffer[4096];
        pollfd ready{controller_, POLLIN, 0};
        while (poll(&ready, 1, 100) > 0) {
            const ssize_t n = read(controller_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int controller_ = -1;
    std::FILE* terminal_ = nullptr;
};

}  // namespace testsupport
