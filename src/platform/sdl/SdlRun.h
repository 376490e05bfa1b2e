#pragma once

#include <optional>
#include <ostream>

namespace rymd {

struct WindowSettings {
    std::optional<int> scale;  // whole zoom; the largest that fits the display when not given
    bool fullscreen = false;
    int fps = 60;
    bool stats = false;  // frame timing figures on standard output at the end

    // Whether the run leaves something worth having with nobody watching, which alone makes
    // a video driver that shows nothing (dummy, offscreen) worth running on. Nothing does yet:
    // --stats measures the frames shown and F12 needs a player; a recording of the game would.
    bool worthRunningUnseen() const { return false; }
};

// Plays the game in a window until it ends: "q", a win, the window closed, SIGINT or SIGTERM
// all give 0, with the window and SDL released. No display to open a window on gives one
// line on errors and 1, and so does a video driver that would show nothing.
int runWindow(const WindowSettings& settings, std::ostream& out, std::ostream& errors);

}  // namespace rymd
