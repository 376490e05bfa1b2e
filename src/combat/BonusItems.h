#pragma once

#include "state/GameState.h"
#include "screen/Screen.h"

namespace rymd {

// Places bonus item k at a random point and draws it in its colour.
void spawnItem(GameState& game, Screen& screen, int item);

// One player step's turn for bonus item k: an absent item may appear, a present one is
// collected by player p's ship when it flies over it.
void bonusItemStep(GameState& game, Screen& screen, int item, int player);

}  // namespace rymd
