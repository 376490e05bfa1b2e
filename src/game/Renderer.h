#pragma once

#include "state/GameState.h"
#include "screen/Screen.h"

namespace rymd {

// Brings the picture up to date once a frame. Each ship and missile is erased by drawing it
// in black at the pose it was last drawn at and drawn afresh at its current pose; then both
// players' speed bars and homing indicators are drawn over everything. The screen is never
// cleared for a frame. Leaves the pen's turn angle at 0.
void renderFrame(GameState& game, Screen& screen);

}  // namespace rymd
