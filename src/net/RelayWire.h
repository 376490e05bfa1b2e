#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace rymd::net {

// The few packets between a player and a relay, before and beside the game's own: they start
// 'R' 'R' where the game's start 'R' 'D', so neither is ever taken for the other.
//
//   'R' 'R'  protocol (1)  type, then
//   1 ask:     code length (0: a new room, or 8), the code's letters
//   2 seated:  seat (1 or 2), code length (8), the code's letters
//   3 refused: why (RelayRefusal)
inline constexpr std::uint8_t relayProtocol = 1;

enum class RelayRefusal : std::uint8_t {
    noSuchRoom = 1,
    roomFull = 2,
    tooManyJoins = 3,
    relayFull = 4,
    tooManyRooms = 5,
};
std::string refusalText(RelayRefusal why);

struct RelayAsk {
    std::string code;  // empty: a new room
};
struct RelaySeated {
    int seat = 0;
    std::string code;
};
struct RelayRefused {
    RelayRefusal why = RelayRefusal::noSuchRoom;
};
using RelayMessage = std::variant<RelayAsk, RelaySeated, RelayRefused>;

// Whether the bytes are a relay packet at all (else they are the game's, or nobody's).
bool isRelayPacket(std::span<const std::uint8_t> bytes);
// A relay packet read, or nothing for one that breaks any rule above.
std::optional<RelayMessage> readRelay(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> writeRelay(const RelayMessage& message);

}  // namespace rymd::net
