#pragma once

#include "state/GameState.h"
#include "machine/RunEnd.h"
#include "platform/common/TickLedger.h"
#include "screen/Screen.h"

namespace rymd {

// Plays the game on `screen` from its first tick until the run ends, however it ends, and says
// how: the one play loop of every front end.
RunEnd playToEnd(GameState& game, Screen& screen, TickLedger& ledger);

}  // namespace rymd
