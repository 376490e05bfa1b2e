#pragma once

#include <string_view>

#include "state/GameState.h"
#include "screen/Screen.h"

namespace rymd {

// Opens the screen, shows the title, then prepareGame: everything before the first frame.
void startUp(GameState& game, Screen& screen);

// Everything before the first frame but the title: sets the shapes, starts the first bout and
// sets both missiles to the starting speed. The tests start their games here.
void prepareGame(GameState& game, Screen& screen);

// One frame: the picture, then player 1's step, then player 2's.
void playFrame(GameState& game, Screen& screen);

// Player p's step, in its fixed order: missile, keyboard, turning, reseed, decay, bonus
// items, collision, movement.
void playerStep(GameState& game, Screen& screen, int player);

// The key table, for whichever player's step read the key: a key is applied to the player it
// belongs to, so no key is ever lost to the wrong step. Keys compare exactly ("Q" is not "q").
void applyKey(GameState& game, Screen& screen, std::string_view key);

// Turns a ship by its steering state. Both 0 and 360 are visited on the way round.
void turnShip(Ship& ship);

// The game: start-up, then frames for ever. Ends only through terminate.
[[noreturn]] void runGame(GameState& game, Screen& screen);

}  // namespace rymd
