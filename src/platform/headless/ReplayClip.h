#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/common/Recording.h"
#include "platform/common/TickClock.h"

namespace rymd {

// A part of a game, played again in memory from its keys, as an animated GIF.
struct ClipRequest {
    KeyScript keys;  // every key that joined the game, from its start
    int fps = defaultFps;
    double clock = defaultClock;
    std::int64_t from = 0;   // the first tick the clip shows
    std::int64_t until = 0;  // the run stops as this tick begins; its last picture ends the clip
};

struct ClipResult {
    std::optional<std::string> gif;  // the clip's bytes
    std::string error;               // why there are none
};

// Plays the game from its start, which is the only way to its later pictures, and keeps only
// the ticks asked for. Needs nothing but its request, so it may run on a thread of its own.
ClipResult replayClip(const ClipRequest& request);

}  // namespace rymd
