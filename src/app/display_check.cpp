/*
 * Takes the three display variables from the environment and refuses to go on only when none of
 * them names anything; no connection is tried.
 */
#include "app/display_check.h"

#include <cstdlib>

namespace app {

namespace {

// A variable that is set but empty counts as unset.
bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

DisplayEnvironment currentDisplayEnvironment()
{
    return {std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")};
}

std::optional<NoDisplay> checkDisplay(const DisplayEnvironment& env)
{
    if (isSet(env.qpaPlatform) || isSet(env.x11Display) || isSet(env.waylandDisplay))
        return std::nullopt;
    return NoDisplay{"polychoric-bayes: there is no display to show its window on; run it under Xvfb, "
                     "for example: xvfb-run -a polychoric-bayes"};
}

}  // namespace app
