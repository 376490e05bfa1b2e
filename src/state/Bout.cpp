/*
 * Sets a bout's starting fields one by one and touches nothing else, so a cleared bonus item keeps
 * its old position along with its inactive flag.
 */
#include "state/Bout.h"

namespace rymd {

void startBout(GameState& game, Screen& screen) {
    screen.clearScreen();
    game.ships[1].missileLive = no;
    game.ships[2].missileLive = no;
    game.ships[1].heading = 180;
    game.ships[2].heading = 0;
    game.ships[1].y = 240;
    game.ships[2].y = 240;
    game.ships[1].x = 300;
    game.ships[2].x = 340;
    game.ships[1].turn = flyStraight;
    game.ships[2].turn = flyStraight;
    for (int k = 1; k <= 3; ++k) game.items[k].active = no;
}

}  // namespace rymd
