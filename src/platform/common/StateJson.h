#pragma once

#include <cstdint>
#include <string>

#include "state/GameState.h"
#include "machine/RunEnd.h"

namespace rymd {

// How a run ended and where it stood then.
struct RunSummary {
    RunEnd end = RunEnd::terminated;
    std::int64_t frames = 0;  // renderFrame calls made
    std::int64_t tick = 0;    // the tick in progress
};

// How a run ended as the end state and the recordings' readers know it: "terminated",
// "frames", "waiting" or "ticks", and "closed" for every way people leave (the window closed,
// SIGINT, SIGTERM, Esc, q or Esc while watching, a recording dropped on the page).
const char* runEndText(RunEnd end);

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
