#pragma once

namespace rymd {

// The draw strings of the game's three shapes, set into GameState before the first bout.
inline const char* const missileShapeText = "F1 G1 E1 L7 H1 F1 G1";
inline const char* const shipShapeText = "H7 D5 H10 D25 E10 D5 E7";
inline const char* const itemShapeText = "BM-5,-5 R5 D5 L5 U5 BM-1,-1 M+7,+7 BU7 M-7,+7";

}  // namespace rymd
