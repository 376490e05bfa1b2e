#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <string>

#include "platform/sdl/SdlWindow.h"

namespace rymd {

SdlVideo::SdlVideo() {
    SDL_SetMainReady();
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
#if !defined(_WIN32) && !defined(__APPLE__)
    // Wayland cannot be reached without XDG_RUNTIME_DIR, and probing it anyway has libwayland
    // print a complaint of its own beside ours.
    if (!driverChosen && !SDL_getenv("XDG_RUNTIME_DIR")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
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
    // Finding no real display, SDL falls back on drivers that draw into memory: a window
    // nobody sees, which a player would only take for a hang. Only asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool invisible = driver == "offscreen" || driver == "dummy";
    if (invisible && !driverChosen) {
        SDL_Quit();
        throw WindowUnavailable("no display found");
    }
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

}  // namespace rymd
