#pragma once

#include <optional>

#include "machine/SoundCue.h"
#include "machine/Framebuffer.h"

namespace rymd {

// Everything the game needs from the machine it runs on. The game owns the loop and calls in
// here; a front end never calls the game. One tick is one showFrame or one waitTick: the front
// end decides how long a tick lasts (a window holds it to the wall clock, headless only counts).
class Platform {
  public:
    virtual ~Platform() = default;

    // The next waiting key as the one character it types, or nothing. Never waits.
    virtual std::optional<char> pollKey() = 0;

    // The time of day as the ticks count it: the clock at start plus tick / fps, wrapped at
    // midnight. Following the ticks rather than the wall keeps every run reproducible.
    virtual double secondsSinceMidnight() = 0;

    // A frame is about to be drawn. Lets a front end stop cleanly between two frames.
    virtual void beginFrame() {}

    // Show the picture, then hold the pace until the next tick. Ends one tick.
    virtual void showFrame(const Framebuffer& picture) = 0;

    // Called while waiting for the space bar, between two polls that found none: show the
    // picture if it changed and give the processor away until the next tick, waking early on a
    // key. Ends one tick.
    virtual void waitTick(const Framebuffer& picture) = 0;

    // Something the players would hear just happened, in the tick in progress. A front end
    // without sound ignores it; one with sound must never make the game wait for it.
    virtual void cue(SoundCue /*cue*/) {}
};

}  // namespace rymd
