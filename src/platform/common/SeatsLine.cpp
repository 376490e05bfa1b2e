/*
 * Builds the Swedish text saying who flies each ship, going through seats 1 and 2 in turn. A seat
 * with a level belongs to the computer and shows that level; a seat without one belongs to a
 * person and shows the keys, if there are any. The overload for running pilots only collects their
 * present levels and passes them on.
 */
#include "platform/common/SeatsLine.h"

#include "platform/common/Joined.h"

namespace rymd {
namespace {

const char* levelName(Level level) {
    switch (level) {
        case Level::easy:
            return "lätt";
        case Level::hard:
            return "svår";
        // Covers normal and also adaptive, which is why seatsLine handles an adaptive seat
        // separately.
        default:
            return "normal";
    }
}

}  // namespace

std::string seatsLine(const ComputerPlay& play, const std::array<std::string, 2>& keysOfSeats,
                      const std::array<std::optional<Level>, 2>& levelsNow) {
    std::string text;
    for (int player = 1; player <= 2; ++player) {
        if (player == 2) text += " · ";
        text += "Spelare ";
        text += std::to_string(player);
        text += ": ";
        if (const auto& level = play.seat(player)) {
            std::string name = levelName(*level);
            if (*level == Level::adaptive) {
                // Players count from 1 and the arrays from 0, so player 2 reads slot 1.
                const auto& now = levelsNow[static_cast<std::size_t>(player - 1)];
                name = joined({"auto: ", levelName(now.value_or(Level::normal))});
            }
            text += joined({"datorn (", name, ")"});
        } else {
            text += "du";
            const std::string& keys = keysOfSeats[static_cast<std::size_t>(player - 1)];
            if (!keys.empty()) {
                text += ", ";
                text += keys;
            }
        }
    }
    return text;
}

std::string seatsLine(const ComputerPilots& computer,
                      const std::array<std::string, 2>& keysOfSeats) {
    return seatsLine(computer.play(), keysOfSeats, {computer.levelNow(1), computer.levelNow(2)});
}

std::string keysText(const std::array<std::string, 4>& keys) {
    return joined({keys[0], " ", keys[1], " ", keys[2], " skjut ", keys[3]});
}

}  // namespace rymd
