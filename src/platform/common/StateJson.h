#pragma once

#include <cstdint>
#include <string>

#include "game/GameState.h"

namespace rymd {

// How a headless run ended and where it stood then.
struct RunSummary {
    std::string end;  // "terminated", "frames", "waiting" or "ticks"
    std::int64_t frames = 0;
    std::int64_t tick = 0;
};

// The end state as JSON: the run's summary and every game field, whole numbers throughout,
// arrays in the order player 1, 2 and item 1, 2, 3.
std::string stateJson(const RunSummary& summary, const GameState& game);

}  // namespace rymd
