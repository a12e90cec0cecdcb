// How a chain reports its progress to whoever shows it. The chain's owner
// supplies an implementation (a progress window in the program); a chain
// without one runs the same, silently.
#pragma once

#include <string>

namespace MyMCMC {

class ChainProgress {
public:
    virtual ~ChainProgress() = default;
    // The chain starts: show the window, then take `caption` as the message prefix.
    virtual void open(const std::string& caption) = 0;
    // A progress text; the window shows prefix + text and handles pending events.
    virtual void show(const std::string& text) = 0;
    // The chain has ended (normally or by an exception): close the window.
    virtual void close() = 0;
};

}  // namespace MyMCMC
