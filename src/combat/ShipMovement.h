#pragma once

#include "state/GameState.h"

namespace rymd {

// One step along a heading, from the game's table of twelve sectors.
struct SectorStep {
    int dx;
    int dy;
};

// The step for a heading in whole degrees. The sectors are deliberately uneven (straight up
// spans 20 degrees, straight down 30, and "right" begins at 340): ships and missiles have
// always flown this way, and players' aim depends on it. Headings below 0 or above 360 fly
// right.
SectorStep sectorStep(int heading);

// Moves ship p one step along its heading. A ship that crosses an edge is put exactly on the
// opposite edge and the rest of its step is dropped; 640 and 480 themselves do not wrap.
void moveShip(GameState& game, int player);

}  // namespace rymd
