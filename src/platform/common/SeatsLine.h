#pragma once

#include <array>
#include <optional>
#include <string>

#include "pilot/ComputerPilots.h"

namespace rymd {

// Who flies which ship, in the game's language, for the window's title and the line under the
// page's picture: "Spelare 1: du · Spelare 2: datorn (lätt)". A person's seat is followed by
// its keys where the front end gives them ("Spelare 1: du, 1 3 2 skjut 4"). An auto seat says
// where it has come to, the fixed level nearest to how well it flies now ("datorn (auto:
// lätt)"); without `levelsNow` it is where auto starts, at normal.
std::string seatsLine(const ComputerPlay& play, const std::array<std::string, 2>& keysOfSeats = {},
                      const std::array<std::optional<Level>, 2>& levelsNow = {});
// The same for the computer's pilots as they fly now: a front end asks again after each point.
std::string seatsLine(const ComputerPilots& computer,
                      const std::array<std::string, 2>& keysOfSeats = {});

// A player's keys as the title names them: "1 3 2 skjut 4" (left, right, straight, fire).
std::string keysText(const std::array<std::string, 4>& keys);

}  // namespace rymd
