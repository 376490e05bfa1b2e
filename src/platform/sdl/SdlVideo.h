#pragma once

namespace rymd {

// Brings SDL's video up for as long as it lives.
class SdlVideo {
  public:
    SdlVideo();  // throws WindowUnavailable
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

}  // namespace rymd
