/*
 * Runs the game loop until it throws RunOver, whose end becomes the result.
 */
#include "platform/common/PlayToEnd.h"

#include "game/GameLoop.h"

namespace rymd {

RunEnd playToEnd(GameState& game, Screen& screen, TickLedger& ledger) {
    try {
        ledger.begin();
        runGame(game, screen);
    } catch (const RunOver& over) {
        return over.end;
    }
}

}  // namespace rymd
