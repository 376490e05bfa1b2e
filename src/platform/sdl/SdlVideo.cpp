#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <string>

#include "platform/common/QuotedInput.h"
#include "platform/sdl/SdlWindow.h"

namespace rymd {

namespace {

// Drivers that draw into memory: a window nobody sees, which a player would only take for a
// game hung at its title.
bool showsNothing(const std::string& driver) {
    return driver == "dummy" || driver == "offscreen" || driver == "evdev";
}

}  // namespace

SdlVideo::SdlVideo(const WindowSettings& settings) {
    SDL_SetMainReady();
    // An empty SDL_VIDEODRIVER names no driver, and SDL then tries them all, as if unset.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    const bool driverNamed = named && *named;
#if !defined(_WIN32) && !defined(__APPLE__)
    // Wayland cannot be reached without XDG_RUNTIME_DIR, and probing it anyway has libwayland
    // print a complaint of its own beside ours. Overriding, since SDL would take even an empty
    // SDL_VIDEODRIVER before a hint of ours.
    if (!driverNamed && !SDL_getenv("XDG_RUNTIME_DIR")) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,KMSDRM", SDL_HINT_OVERRIDE);
    }
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::string why = "no display found (DISPLAY is not set)";
        if (const char* display = SDL_getenv("DISPLAY")) {
            why = std::string("cannot reach the display ") + display + " (" + SDL_GetError() + ")";
        } else if (SDL_getenv("WAYLAND_DISPLAY")) {
            why = std::string("no display: ") + SDL_GetError();
        }
        throw WindowUnavailable(why);
    }
    // Finding no real display, SDL falls back on one of these by itself; asked for by name,
    // one is still worth having only for an output that needs no one watching.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (showsNothing(driver) && !(driverNamed && settings.worthRunningUnseen())) {
        SDL_Quit();
        if (!driverNamed) throw WindowUnavailable("no display found");
        std::string why = "SDL_VIDEODRIVER=" + quotedInput(named);
        if (SDL_strcasecmp(named, driver.c_str()) != 0) {
            why += " fell back on " + driver + ", which";
        }
        throw WindowUnavailable(why + " shows nothing on a screen");
    }
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

}  // namespace rymd
