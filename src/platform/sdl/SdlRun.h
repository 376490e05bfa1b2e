#pragma once

#include <ostream>

#include "platform/sdl/WindowSettings.h"

namespace rymd {

// Plays the game in a window until it ends: "q", a win, the window closed, SIGINT or SIGTERM
// all give 0, with the window and SDL released, and the outputs written. No display to open
// a window on gives one line on errors and 1, and so does a video driver that would show
// nothing, or an output that cannot be written; a bad recording to replay, or outputs that
// clash, give 2.
int runWindow(const WindowSettings& settings, std::ostream& out, std::ostream& errors);

}  // namespace rymd
