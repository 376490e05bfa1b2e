#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rymd {

// A game across two machines, directly: this side hosts it (ship 1, its clock and pace rule)
// or joins one (ship 2).
struct NetPlay {
    bool hosting = true;
    std::string host;               // joining: the host's name or address
    std::uint16_t port = 0;         // hosting: 0 takes any free port, and says which
    std::optional<int> inputDelay;  // ticks; none: chosen from the round trip
    int seat() const { return hosting ? 1 : 2; }
};

}  // namespace rymd
