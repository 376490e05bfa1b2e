#pragma once

#include <cstdint>
#include <string>

#include "game/GameState.h"

namespace rymd {

// How a run ended and where it stood then.
struct RunSummary {
    // "terminated" (q or a win), "frames", "waiting" or "ticks" (a limit, or a replay's end);
    // in the window also "closed" (the window closed, SIGINT, SIGTERM, q or Esc in a replay).
    std::string end;
    std::int64_t frames = 0;  // renderFrame calls made
    std::int64_t tick = 0;    // the tick in progress
};

// The first tick a run did not play, as a recording's end line gives it. A tick limit or a
// closed window stops a run as its tick begins; every other end comes inside the tick in
// progress (the game ended, a wait nothing could end, the frame limit between a frame's
// player steps and the next frame). A replay cut there ends the same way; a frame limit is
// given again to be met.
std::int64_t firstTickNotPlayed(const RunSummary& summary);

// The end state as JSON: the run's summary and every game field, whole numbers throughout,
// arrays in the order player 1, 2 and item 1, 2, 3.
std::string stateJson(const RunSummary& summary, const GameState& game);

}  // namespace rymd
