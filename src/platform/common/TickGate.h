#pragma once

#include <cstdint>
#include <string>

#include "machine/Framebuffer.h"
#include "state/GameState.h"

namespace rymd {

// Where the keys of a game played across two machines come from: the ledger asks it, as each
// tick begins, for the keys of that tick, and hands it the keys this side presses instead of
// letting them join. A gate knows nothing of the ledger and the ledger nothing of the network.
class TickGate {
  public:
    virtual ~TickGate() = default;

    // The game and the picture the gate may look at when a tick ends (the desync check).
    virtual void watch(const GameState& game, const Framebuffer& picture) = 0;
    // Tick `tick` ended after `frames` frames of play.
    virtual void tickEnded(std::int64_t tick, std::int64_t frames) = 0;
    // Waits until the keys of `tick` are known and gives them in the order both sides admit
    // them. Throws RunOver when the game cannot go on (why: the gate says).
    virtual std::string keysOf(std::int64_t tick) = 0;
    // A key this side pressed during the tick in progress; false when it stays out of the game.
    virtual bool press(char key) = 0;
};

}  // namespace rymd
