#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "pilot/ComputerPilots.h"
#include "platform/common/Recording.h"

namespace rymd {

// Who plays one ship in a tournament: a computer pilot at a level, a player who presses keys
// at random, or the keys of one player taken from a recording (played blind: the game soon
// goes its own way, but they are a person's timing and habits).
// A person modelled in bench/PersonModels.h ("beginner", "good") reads the screen as the
// pilot does.
struct Side {
    enum class Kind { pilot, random, recording, beginner, good };
    Kind kind = Kind::random;
    Level level = Level::normal;
    KeyScript recorded;  // every key of the recording; the side's own are picked per ship
    std::string name;
};

// "easy", "normal", "hard", "auto", "beginner", "good", "random" or "keys:FILE"; an error
// message otherwise.
std::variant<Side, std::string> sideNamed(const std::string& text);

// The keys a side that is not a pilot presses as `player` over `ticks` ticks. The random
// player steers and fires at random and presses the space bar often, so it closes the title and
// every box itself; its chance comes from `seed`.
KeyScript sideKeys(const Side& side, int player, std::int64_t ticks, std::uint64_t seed);

// Who reads the screen at `player`'s keys for a side that does (a pilot or a modelled person),
// else nothing. A pilot's chance comes from the game's clock, as in play; a person's from `seed`.
std::unique_ptr<ShipPlayer> sidePlayer(const Side& side, int player, double clock,
                                       std::uint64_t seed);

}  // namespace rymd
