// Whether the program can reach a display before the toolkit starts: without
// one Qt aborts with a message about platform plugins that tells the user
// nothing useful.
#pragma once

#include <optional>
#include <string>

namespace app {

// The values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (null when unset).
struct DisplayEnvironment {
    const char* qpaPlatform = nullptr;
    const char* x11Display = nullptr;
    const char* waylandDisplay = nullptr;
};

DisplayEnvironment currentDisplayEnvironment();

// Why no window can be shown: nothing in the environment names a display.
struct NoDisplay {
    std::string message;  // the sentence to print, one line
};

// Nothing when a display can be reached, or why not. A chosen platform
// plugin (offscreen, vnc, ...) is trusted as it stands.
std::optional<NoDisplay> checkDisplay(const DisplayEnvironment& env);

}  // namespace app
