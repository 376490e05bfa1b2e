#include "platform/common/SeatsLine.h"

namespace rymd {
namespace {

const char* levelName(Level level) {
    switch (level) {
        case Level::easy:
            return "lätt";
        case Level::hard:
            return "svår";
        default:
            return "normal";
    }
}

}  // namespace

std::string seatsLine(const ComputerPlay& play, const std::array<std::string, 2>& keysOfSeats) {
    std::string text;
    for (int player = 1; player <= 2; ++player) {
        if (player == 2) text += " · ";
        text += "Spelare " + std::to_string(player) + ": ";
        if (const auto& level = play.seat(player)) {
            text += std::string("datorn (") + levelName(*level) + ")";
        } else {
            text += "du";
            const std::string& keys = keysOfSeats[static_cast<std::size_t>(player - 1)];
            if (!keys.empty()) text += ", " + keys;
        }
    }
    return text;
}

std::string keysText(const std::array<std::string, 4>& keys) {
    return keys[0] + " " + keys[1] + " " + keys[2] + " skjut " + keys[3];
}

}  // namespace rymd
