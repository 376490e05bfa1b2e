#pragma once

#include "platform/sdl/SdlRun.h"

namespace rymd {

// Brings SDL's video up for as long as it lives.
class SdlVideo {
  public:
    explicit SdlVideo(const WindowSettings& settings);  // throws WindowUnavailable
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace rymd
