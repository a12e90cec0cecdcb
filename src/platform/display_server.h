// Whether the windows need a display server the session may lack. On X11 and
// Wayland systems a shell without one is common (ssh, a container), and Qt
// then aborts with a message about platform plugins that tells the user
// nothing useful; a Windows program always has its desktop.
#pragma once

namespace platform {

bool needsDisplayServer();

}  // namespace platform
