/*
 * Answers yes for every session, without looking for a display.
 */
#include "platform/display_server.h"

namespace platform {

bool needsDisplayServer() { return true; }

}  // namespace platform
