#pragma once

#include "state/GameState.h"
#include "screen/Screen.h"

namespace rymd {

// Clears the screen and puts both ships back at their starting poses, flying apart, with no
// missile in flight, no bonus box and no steering. Scores, missile upgrades, shields and the
// renderer's remembered poses carry over.
void startBout(GameState& game, Screen& screen);

}  // namespace rymd
