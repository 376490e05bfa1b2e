#pragma once

#include <cstdint>

namespace rymd {

// The moments a player hears. The game only announces them; how they sound, and whether at
// all, is the front end's business, and nothing the game does waits for or depends on it.
enum class Cue : std::uint8_t {
    missileLaunched,  // which: the player who fired
    missileLeft,      // which: the player whose missile left the screen
    boxAppeared,      // which: the box, 1 red, 2 green, 3 blue
    boxPicked,        // which: the box collected
    shieldAbsorbed,   // which: the player whose shield took the hit
    explosion,        // which: the player whose ship the rings are centred on
    messageBox,       // a box appeared and waits for the space bar
    winner,           // which: the player who won
    titlePass,        // which: the title's reveal pass, 22 down to 1
};

inline constexpr int cueKinds = 9;

struct SoundCue {
    Cue what;
    int which = 0;

    friend bool operator==(const SoundCue&, const SoundCue&) = default;
};

}  // namespace rymd
