#include "pilot/ComputerPilots.h"

namespace rymd {

ComputerPilots::ComputerPilots(const GameState& game, const ComputerPlay& play, double startClock,
                               int fps)
    : game_(game), play_(play), waitTicks_(2 * fps) {
    for (int player = 1; player <= 2; ++player) {
        if (const auto& level = play.seat(player)) {
            pilots_[static_cast<std::size_t>(player - 1)].emplace(player, *level, startClock);
        }
    }
}

PilotKeys ComputerPilots::tickBegins(bool lastTickWasFrame) {
    PilotKeys pressed;
    if (!lastTickWasFrame) {
        // The title or a box stands. With a person playing, the person closes it.
        if (closesWaits() && ++ticksWaited_ >= waitTicks_) {
            ticksWaited_ = 0;
            pressed.keys[0] = ' ';
            pressed.count = 1;
        }
        return pressed;
    }
    ticksWaited_ = 0;
    for (auto& pilot : pilots_) {
        if (!pilot) continue;
        // The first key in the queue is read by player 1's step, the next by player 2's.
        const int keyStep = pressed.count + 1;
        if (const auto key = pilot->decide(game_, keyStep)) {
            pressed.keys[static_cast<std::size_t>(pressed.count++)] = *key;
        }
    }
    return pressed;
}

}  // namespace rymd
