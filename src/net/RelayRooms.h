#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rymd::net {

// A relay's rooms, whatever carries the packets: two players meet in a room by its code, the
// relay seats them (the first to arrive flies ship 1) and passes each one's game packets to the
// other. It trusts no peer with more than its own seat, and bounds everything a stranger can
// make it hold. Pure logic: peers are numbers the transport gives, times are passed in.
//
// Before its game packets a peer asks for a seat with a room packet of its own kind (magic
// 'R' 'R', see RelayWire.h): join a room by its code, or ask for a new one.
using PeerId = std::uint64_t;
using RelayClock = std::chrono::steady_clock;

struct RelayLimits {
    std::size_t maxRooms = 2048;
    // Failed tries (a code that names no room, a full room) an address may make in a minute,
    // after which all its seat requests wait: a stranger guessing codes gets this many tries a
    // minute, among 19^8 codes.
    int joinsPerMinute = 20;
    // Rooms an address may hold open at once, so one machine cannot take every room.
    int roomsPerAddress = 16;
    // Game packets a peer may send a second, with room for a burst. A side in a window sends
    // about one a tick (240 a second at most); a headless game runs unpaced, as fast as the
    // round trip lets it, about 2500 a second through a relay on one machine, and must not be
    // cut: a lost last word can end the two sides at different ticks.
    double packetsPerSecond = 8000;
    double packetBurst = 2000;
    // A room nobody spoke in for this long is freed, its peers forgotten.
    std::chrono::seconds silence{60};
    // A room with one side only, waiting for the other, is kept this long.
    std::chrono::seconds lonely{600};
};

struct RelayCounts {
    std::uint64_t forwarded = 0;
    std::uint64_t malformed = 0;     // not a packet of ours, or one the reader refuses
    std::uint64_t oversized = 0;     // over the largest packet before reading
    std::uint64_t otherSeat = 0;     // a Hello or a key claiming the other ship
    std::uint64_t otherSession = 0;  // a seat's packet from another session than its first
    std::uint64_t unseated = 0;      // game packets from a peer without a seat
    std::uint64_t alone = 0;         // game packets while the other seat is empty
    std::uint64_t flooding = 0;      // over the peer's packets a second
    std::uint64_t noSuchRoom = 0;    // a code that names no room
    std::uint64_t roomFull = 0;      // a room with both seats taken (or a side gone)
    std::uint64_t tooManyJoins = 0;  // over an address's seat requests a minute
    std::uint64_t relayFull = 0;     // no room left for a new one
    std::uint64_t tooManyRooms = 0;  // an address holding its share of rooms already
    std::uint64_t roomsOpened = 0;
    std::uint64_t roomsFreed = 0;
};

// Room codes: unambiguous capital letters (no B, G, I, L, O, S, Z, which pass for digits).
inline constexpr std::string_view codeLetters = "ACDEFHJKMNPQRTUVWXY";
inline constexpr std::size_t codeLength = 8;
// A code as typed: its letters in capitals, or nothing for a text that is not a code.
std::optional<std::string> normalRoomCode(std::string_view typed);

class RelayRooms {
  public:
    struct Datagram {
        PeerId peer;
        std::vector<std::uint8_t> bytes;
    };
    // `random` gives the codes; a relay passes a proper random source (std::random_device).
    RelayRooms(RelayLimits limits, std::function<std::uint32_t()> random);

    // One datagram from `peer` at `address` (the transport's text for it: the same for every
    // port of one machine). What to send because of it: a seat, a refusal, the packet passed on.
    std::vector<Datagram> receive(PeerId peer, const std::string& address,
                                  std::span<const std::uint8_t> bytes, RelayClock::time_point now);
    // The transport lost `peer` (it left, or timed out).
    void left(PeerId peer);
    // Frees silent rooms and forgets old join counts; the peers the transport should drop.
    std::vector<PeerId> expire(RelayClock::time_point now);

    bool seated(PeerId peer) const { return peers_.contains(peer); }
    std::size_t rooms() const { return rooms_.size(); }
    const RelayCounts& counts() const { return counts_; }

  private:
    struct Seat {
        PeerId peer = 0;
        bool taken = false;
        bool gone = false;
        std::uint32_t session = 0;  // the first game packet's; 0 before
        double tokens = 0;
        RelayClock::time_point refilled{};
    };
    struct Room {
        Seat seats[2];
        RelayClock::time_point spoke{};
        std::string opener;  // the address that asked for it
    };
    struct Where {
        std::string code;
        int seat = 0;  // 0 or 1
    };
    struct Joins {
        RelayClock::time_point since{};
        int count = 0;
    };

    std::vector<Datagram> seatRequest(PeerId peer, const std::string& address,
                                      std::span<const std::uint8_t> bytes,
                                      RelayClock::time_point now);
    std::vector<Datagram> gamePacket(PeerId peer, std::span<const std::uint8_t> bytes,
                                     RelayClock::time_point now);
    std::optional<std::string> freshCode();
    bool mayTry(const std::string& address, RelayClock::time_point now);
    void failedTry(const std::string& address);
    void free(std::map<std::string, Room>::iterator room);

    RelayLimits limits_;
    std::function<std::uint32_t()> random_;
    std::map<std::string, Room> rooms_;
    std::map<PeerId, Where> peers_;
    std::map<std::string, Joins> joins_;
    std::map<std::string, int> opened_;  // rooms open at once by address
    RelayClock::time_point lastNow_{};
    RelayCounts counts_;
};

}  // namespace rymd::net
