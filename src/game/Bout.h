#pragma once

#include "game/GameState.h"
#include "screen/Screen.h"

namespace rymd {

inline const char* const missileShapeText = "F1 G1 E1 L7 H1 F1 G1";
inline const char* const shipShapeText = "H7 D5 H10 D25 E10 D5 E7";
inline const char* const itemShapeText = "BM-5,-5 R5 D5 L5 U5 BM-1,-1 M+7,+7 BU7 M-7,+7";

// Clears the screen and puts both ships back at their starting poses, flying apart, with no
// missile in flight, no bonus box and no steering. Scores, missile upgrades, shields and the
// renderer's remembered poses carry over.
void startBout(GameState& game, Screen& screen);

}  // namespace rymd
