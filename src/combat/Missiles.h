#pragma once

#include <optional>

#include "state/GameState.h"
#include "screen/Screen.h"

namespace rymd {

// Starts player p's missile at the ship's pose. Speed and homing stay as collected.
void launchMissile(GameState& game, int player);

// The direction in degrees (0 to 360, counter-clockwise from +x) from the point (x, y) to the
// target (tx, ty), or nothing when the target is exactly level with the point or exactly
// above or below it: then a homing missile holds its heading.
std::optional<float> bearingTo(int x, int y, int tx, int ty);

// One flight step of player p's missile: move by the sector table times its speed, turn
// towards the opponent if homing, end the flight past a screen edge, bring the heading back
// into 0 to 360, and test for a hit, which may end the bout or the game before it returns.
void updateMissile(GameState& game, Screen& screen, int player);

}  // namespace rymd
