#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rymd {

// A game across two machines, directly: this side hosts it (ship 1, its clock and pace rule)
// or joins one (ship 2). Or through a relay's room: the side that asks for a new room arrives
// in it first and flies ship 1, the side that comes with its code ship 2.
struct NetPlay {
    bool hosting = true;
    std::string host;                 // joining: the host's (or the relay's) name or address
    std::uint16_t port = 0;           // hosting: 0 takes any free port, and says which
    std::optional<int> inputDelay;    // ticks; none: chosen from the round trip
    std::optional<std::string> room;  // through a relay: the room's code, "" for a new room
    int seat() const { return hosting || (room && room->empty()) ? 1 : 2; }
    bool rules() const { return seat() == 1; }  // this side's clock and pace rule the game
};

}  // namespace rymd
