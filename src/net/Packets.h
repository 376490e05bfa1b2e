#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rymd::net {

// What travels between two sides of a networked game. Every packet starts with the same
// twelve bytes (docs/netplay.md has the whole layout):
//
//   'R' 'D'   protocol (1 byte)   type (1 byte)   sequence (4)   session (4)
//
// Numbers are little-endian on the wire whatever the machine, so a browser and a native
// program read each other. A Hello keeps its first fields (the header and the program's
// version) in every protocol to come, so that two sides of different protocols can still say
// to each other which versions they are.
inline constexpr std::uint8_t protocolVersion = 1;
inline constexpr std::size_t headerSize = 12;
// Well below any path's MTU: a packet is never split, so one lost fragment never loses it.
inline constexpr std::size_t maxPacketSize = 1200;
inline constexpr std::size_t maxProgramVersion = 32;
// A side's keys of one tick. A person presses one or two; the limit keeps a hostile peer
// from filling the game's key queue faster than the game reads it.
inline constexpr std::size_t maxKeysPerTick = 8;
// Ticks one key packet speaks for, and keys it lists: the unacknowledged ticks are sent again
// in every packet, so a lost packet costs nothing once the next one arrives.
inline constexpr std::size_t maxTicksPerPacket = 256;
inline constexpr std::size_t maxKeysPerPacket = 255;
inline constexpr std::size_t maxHashesPerPacket = 4;
// The game's own bound on a run, far beyond any played game; every tick on the wire is below.
inline constexpr std::uint32_t maxTick = 0x7fff'ffff;

enum class PacketType : std::uint8_t { hello = 1, keys = 2, hashes = 3, quit = 4 };

// The first packet both sides send, again and again until each has seen the other's: who
// they are and the game they mean to play. The host's clock and fps rule the game.
struct Hello {
    std::string programVersion;     // printable ASCII, at most maxProgramVersion characters
    std::uint16_t fps = 0;          // 10 to 240, or 0: "whatever the host plays at"
    double clock = 0;               // the host's time of day at tick 0, seconds since midnight
    std::uint8_t seat = 0;          // the ship the sender flies: 1 or 2
    std::uint32_t peerSession = 0;  // the other side's session number as last seen; 0: none yet
    // Round trips, as in Keys: so the first delay is chosen from a measured one.
    std::uint32_t stamp = 0;
    std::uint32_t echo = 0;
    std::uint16_t echoHeld = 0;
};

// One key of a side's own ship and the tick it joins the game in.
struct TickKey {
    std::uint32_t tick = 0;
    char key = 0;
};

// A side's own keys for ticks [firstTick, firstTick + tickCount): exactly these, every tick
// of the range without one of its keys has none. tickCount 0 speaks for no tick and only
// carries the acknowledgement and the time stamps.
struct Keys {
    std::uint32_t ackNext = 0;  // every tick of the receiver's before this one has arrived
    std::uint32_t firstTick = 0;
    std::uint16_t tickCount = 0;
    std::vector<TickKey> keys;  // ticks never decreasing, all inside the range
    // Round trips: the sender's clock in milliseconds, the last stamp it received and how long
    // it held that one before this packet left.
    std::uint32_t stamp = 0;
    std::uint32_t echo = 0;
    std::uint16_t echoHeld = 0;
};

// What a side's game looked like after a confirmed tick: compared side against side.
struct TickHash {
    std::uint32_t tick = 0;
    std::uint64_t state = 0;
    std::uint64_t picture = 0;
};
struct Hashes {
    std::vector<TickHash> hashes;  // 1 to maxHashesPerPacket, ticks increasing
};

enum class QuitReason : std::uint8_t { left = 0, gaveUp = 1, desync = 2, refused = 3 };
struct Quit {
    QuitReason reason = QuitReason::left;
    std::uint32_t tick = 0;  // the tick the sender had reached
};

using Body = std::variant<Hello, Keys, Hashes, Quit>;

struct Packet {
    std::uint32_t sequence = 0;  // counts up from 1 in each direction
    std::uint32_t session = 0;   // the sender's session number, never 0
    Body body;
};

// A Hello of a protocol this program does not speak: only what every protocol keeps, so
// that the refusal can name both sides.
struct ForeignHello {
    std::uint8_t protocol = 0;
    std::string programVersion;
};

}  // namespace rymd::net
