#pragma once

#include <optional>
#include <string>

#include "state/GameState.h"

namespace rymd {

// Whoever sits at one ship's keys and reads the screen: the computer pilot, or in the
// benchmarks a model of a person. Once a frame it is shown the game, which it never changes,
// and answers with at most one of its player's keys, which joins the key queue as a typed key
// would.
class ShipPlayer {
  public:
    virtual ~ShipPlayer() = default;
    // `keyStep` is the player step (1 or 2) that will read the key pressed now.
    virtual std::optional<char> decide(const GameState& shown, int keyStep) = 0;
    // How well it flies just now, for a title: "normal", or "auto: easy" when it adapts.
    virtual std::string strengthNow() const = 0;
};

}  // namespace rymd
