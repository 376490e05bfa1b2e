#pragma once

#include "platform/sdl/SdlRun.h"
#include "platform/sdl/X11WindowGuard.h"

struct SDL_Window;

namespace rymd {

// Brings SDL's video up for as long as it lives.
class SdlVideo {
  public:
    explicit SdlVideo(const WindowSettings& settings);  // throws WindowUnavailable
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // The window that another program may destroy, once it is made for good.
    void watch(SDL_Window* window) { guard_.watch(window); }
    bool windowGone() const { return guard_.windowGone(); }

  private:
    X11WindowGuard guard_;  // made before SDL's video comes up, gone after it
};

}  // namespace rymd
