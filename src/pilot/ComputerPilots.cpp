#include "pilot/ComputerPilots.h"

namespace rymd {

std::string seatsText(const ComputerPlay& play, const std::array<std::string, 2>* strengths) {
    auto strength = [&](int player) {
        return strengths ? (*strengths)[static_cast<std::size_t>(player - 1)]
                         : std::string(nameOf(*play.seat(player)));
    };
    if (play.demonstration() && *play.seats[0] == *play.seats[1] && strength(1) == strength(2)) {
        return "the computer flies both ships (" + strength(1) + ")";
    }
    std::string text;
    for (int player = 1; player <= 2; ++player) {
        if (player == 2) text += " · ";
        text += "player " + std::to_string(player) + ": ";
        const auto& seat = play.seat(player);
        const PlayerKeys keys = keysOf(player);
        text += seat ? "the computer (" + strength(player) + ")"
                     : std::string("you, ") + keys.counterClockwise + " " + keys.clockwise + " " +
                           keys.straight + " fire " + keys.fire;
    }
    return text;
}

ComputerPilots::ComputerPilots(const GameState& game, const ComputerPlay& play, double startClock,
                               int fps)
    : game_(game), play_(play), closesWaits_(play.demonstration()), waitTicks_(2 * fps) {
    for (int player = 1; player <= 2; ++player) {
        if (const auto& level = play.seat(player)) {
            pilots_[static_cast<std::size_t>(player - 1)] =
                std::make_unique<Pilot>(player, *level, startClock);
        }
    }
}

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
    const auto* pilot =
        dynamic_cast<const Pilot*>(pilots_[static_cast<std::size_t>(player - 1)].get());
    if (!pilot) return std::nullopt;
    return levelNear(pilot->strength());
}

std::string ComputerPilots::seatsNow() const {
    const std::array<std::string, 2> strengths{strengthOf(1), strengthOf(2)};
    return seatsText(play_, &strengths);
}

PilotKeys ComputerPilots::tickBegins(bool lastTickWasFrame) {
    PilotKeys pressed;
    if (!lastTickWasFrame) {
        // The title or a box stands. With a person playing, the person closes it.
        if (closesWaits_ && ++ticksWaited_ >= waitTicks_) {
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
        if (const auto key = pilot->decide(game_, keyStep)) {
            pressed.keys[static_cast<std::size_t>(pressed.count++)] = *key;
        }
        std::string strength = pilot->strengthNow();
        if (strength != strengths_[seat]) {
            if (!strengths_[seat].empty()) ++strengthMoves_;
            strengths_[seat] = std::move(strength);
        }
    }
    return pressed;
}

}  // namespace rymd
