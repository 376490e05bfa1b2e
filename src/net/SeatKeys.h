#pragma once

#include <string_view>

namespace rymd::net {

// The keys a side may put into a networked game: its own ship's four, and the two that are
// anyone's on a shared keyboard, the space bar (closing the title and every message box) and
// q (ending the game). They travel in the same stream as the ship's keys, so they join on both
// sides at the same tick, in the same order. Everything else a player presses (pause, sound,
// help, the other ship's keys) stays on their own side.
inline bool seatMaySend(int seat, char key) {
    if (key == ' ' || key == 'q') return true;
    if (seat == 1) return std::string_view("1234").find(key) != std::string_view::npos;
    if (seat == 2) return std::string_view("7890").find(key) != std::string_view::npos;
    return false;
}

}  // namespace rymd::net
