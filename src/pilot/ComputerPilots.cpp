/*
 * Gathers the keys the computer presses in a tick: from the player in each seat during play, or
 * from a count of waiting ticks otherwise. Seats are asked in order, since a key's place in the
 * queue decides whose step reads it. A null seat is a person's.
 */
#include "pilot/ComputerPilots.h"

namespace rymd {

ComputerPilots::ComputerPilots(const GameState& game, const ComputerPlay& play, double startClock,
                               int fps)
    : game_(game), play_(play), closesWaits_(play.demonstration() || play.closesWaits), waitTicks_(2 * fps) {
    for (int player = 1; player <= 2; ++player) {
        if (const auto& level = play.seat(player)) {
            pilots_[static_cast<std::size_t>(player - 1)] =
                std::make_unique<Pilot>(player, *level, startClock);
        }
    }
}

// closesWaits_ reads pilots_, not the moved-from `players`; this needs pilots_ declared before it
// in the class.
ComputerPilots::ComputerPilots(const GameState& game,
                               std::array<std::unique_ptr<ShipPlayer>, 2> players, int fps)
    : game_(game),
      pilots_(std::move(players)),
      closesWaits_(pilots_[0] && pilots_[1]),
      waitTicks_(2 * fps) {}

std::string ComputerPilots::strengthOf(int player) const {
    const auto& pilot = pilots_[static_cast<std::size_t>(player - 1)];
    return pilot ? pilot->strengthNow() : std::string();
}

std::optional<Level> ComputerPilots::levelNow(int player) const {
    // Null for an empty seat, and also for a ShipPlayer that is not a Pilot.
    const auto* pilot =
        dynamic_cast<const Pilot*>(pilots_[static_cast<std::size_t>(player - 1)].get());
    if (!pilot) return std::nullopt;
    return levelNear(pilot->strength());
}

PilotKeys ComputerPilots::tickBegins(bool lastTickWasFrame) {
    PilotKeys pressed;
    if (!lastTickWasFrame) {
        // The title or a box stands. With a person playing, the person closes it.
        if (closesWaits_ && ++ticksWaited_ >= waitTicks_) {
            // Counting again from 0 spaces the presses: at 60 fps, one every 120 waiting ticks.
            ticksWaited_ = 0;
            pressed.keys[0] = ' ';
            pressed.count = 1;
        }
        return pressed;
    }
    ticksWaited_ = 0;
    for (std::size_t seat = 0; seat < pilots_.size(); ++seat) {
        auto& pilot = pilots_[seat];
        if (!pilot) continue;
        // The first key in the queue is read by player 1's step, the next by player 2's.
        const int keyStep = pressed.count + 1;
        // If player 1 presses nothing, count is still 0, so player 2's pilot gets keyStep 1: its
        // key would be first in the queue.
        if (const auto key = pilot->decide(game_, keyStep)) {
            pressed.keys[static_cast<std::size_t>(pressed.count++)] = *key;
        }
        std::string strength = pilot->strengthNow();
        if (strength != strengths_[seat]) {
            // The first strength fills an empty entry and is no move.
            if (!strengths_[seat].empty()) ++strengthMoves_;
            strengths_[seat] = std::move(strength);
        }
    }
    return pressed;
}

}  // namespace rymd
