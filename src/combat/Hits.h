#pragma once

#include <string>

#include "state/GameState.h"
#include "screen/Screen.h"

namespace rymd {

inline constexpr float winningScore = 5;

// "Spelare 1: 3 Spelare 2: 1"
std::string scoreText(const GameState& game);
// "Spelare 2 vann. Grattis!"
std::string winnerText(int winner);

// Tests player p's missile against the opponent's ship. A shield absorbs the hit; otherwise p
// scores, the ship explodes, and either the score box and the next bout follow or, at five
// points, the winner's box ends the game.
void resolveHit(GameState& game, Screen& screen, int player);

// Tests ship 1 against ship 2, whoever's step it is. A collision costs both shields, explodes
// around the stepping player's ship, shows the unchanged scores and starts the next bout.
void checkShipCollision(GameState& game, Screen& screen, int player);

// Shows the winner's box and ends the program.
[[noreturn]] void announceWinner(Screen& screen, int winner);

}  // namespace rymd
