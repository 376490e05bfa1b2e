/*
 * Feeds the relay's rooms with peer numbers, addresses, bytes and times, and checks whom they
 * answer, whose packets they pass on and what they count. A peer first asks for a seat; the code
 * it gets lets a second peer take the other seat, and from then on the game packets of one go
 * unchanged to the other unless a check stops them. Time is an argument of the calls and the codes
 * come from a number source the tests supply, so no test has to wait and each repeats in the same
 * way.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "net/PacketCodec.h"
#include "net/RelayRooms.h"
#include "net/RelayWire.h"

namespace rymd::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// The zero point of the clock. Later times are written as distances from it.
const RelayClock::time_point t0{};

// Without a code the packet asks for a new room, with one it asks for the free seat in that room.
Bytes ask(const std::string& code = "") {
    return writeRelay(RelayAsk{code});
}

Bytes hello(int seat, std::uint32_t session, std::uint32_t sequence = 1) {
    Hello h;
    h.programVersion = "0.1.0";
    h.fps = seat == 1 ? 60 : 0;
    h.seat = static_cast<std::uint8_t>(seat);
    return writePacket(Packet{sequence, session, h});
}

// Puts the pressed keys into tick 1, in the order given.
Bytes keys(std::uint32_t session, std::uint32_t sequence, std::vector<char> pressed) {
    Keys k;
    k.firstTick = 1;
    k.tickCount = 1;
    for (char c : pressed) k.keys.push_back({1, c});
    return writePacket(Packet{sequence, session, k});
}

// A relay and the seats two peers got, with a seeded source for the codes.
struct Rooms : ::testing::Test {
    // Declared before the relay, whose code source draws from it, so that it exists before the
    // relay does and outlives it.
    std::mt19937 random{7};
    RelayRooms relay{RelayLimits{}, [this] { return static_cast<std::uint32_t>(random()); }};

    // Sends one packet that must be answered by exactly one, addressed to the peer that asked. On
    // failure it still returns a refusal, so there is something to return without reading an empty
    // list; a caller that expected a seat then fails in std::get.
    RelayMessage answer(PeerId peer, const Bytes& bytes, const std::string& address = "10.0.0.1",
                        RelayClock::time_point now = t0) {
        auto out = relay.receive(peer, address, bytes, now);
        EXPECT_EQ(out.size(), 1u);
        if (out.empty()) return RelayRefused{};
        EXPECT_EQ(out[0].peer, peer);
        auto read = readRelay(out[0].bytes);
        EXPECT_TRUE(read);
        return read ? *read : RelayMessage{RelayRefused{}};
    }
    // Seats two peers in a new room, the creator as ship 1 and the one who brings the code as ship
    // 2, and returns the code. They come from different addresses.
    std::string open(PeerId first, PeerId second) {
        const auto made = std::get<RelaySeated>(answer(first, ask()));
        EXPECT_EQ(made.seat, 1);
        const auto joined = std::get<RelaySeated>(answer(second, ask(made.code), "10.0.0.2"));
        EXPECT_EQ(joined.seat, 2);
        EXPECT_EQ(joined.code, made.code);
        return made.code;
    }
    // Returns how many packets the relay sent on, so 0 means dropped. What is sent on must reach
    // the given peer and be the same bytes.
    std::size_t passed(PeerId from, const Bytes& bytes, PeerId to) {
        auto out = relay.receive(from, "10.0.0.1", bytes, t0);
        for (const auto& d : out) {
            EXPECT_EQ(d.peer, to);
            EXPECT_EQ(d.bytes, bytes);
        }
        return out.size();
    }
};

TEST_F(Rooms, FirstFliesShipOneAndEachSidesPacketsReachOnlyTheOther) {
    open(1, 2);
    EXPECT_EQ(passed(1, hello(1, 11), 2), 1u);
    EXPECT_EQ(passed(2, hello(2, 22), 1), 1u);
    EXPECT_EQ(passed(1, keys(11, 2, {'1', '4', ' '}), 2), 1u);
    EXPECT_EQ(passed(2, keys(22, 2, {'7', 'q'}), 1), 1u);
    // Only game packets are counted here; the answers given while the seats were taken are not.
    EXPECT_EQ(relay.counts().forwarded, 4u);
    // Asking again (a lost answer) gives the same seat, and no third seat exists.
    EXPECT_EQ(std::get<RelaySeated>(answer(2, ask())).seat, 2);
    const std::string code = std::get<RelaySeated>(answer(1, ask())).code;
    EXPECT_EQ(std::get<RelayRefused>(answer(3, ask(code), "10.0.0.3")).why, RelayRefusal::roomFull);
}

TEST_F(Rooms, APacketClaimingMoreThanItsSeatIsDroppedAndCounted) {
    open(1, 2);
    // The first Hello ties session 11 to seat 1. The case of another session below needs that to
    // have happened.
    ASSERT_EQ(passed(1, hello(1, 11), 2), 1u);
    struct Case {
        const char* what;
        PeerId from;
        Bytes bytes;
        std::uint64_t RelayCounts::*counter;
    };
    // A single key of the other ship costs the sender the whole packet, although the 1 beside it
    // would be allowed. A message that gives out a seat is well formed, but only the relay may
    // send it, so from a peer it counts as malformed. Peer 9 has no seat, so nothing it sends as a
    // game packet can be passed on.
    const Case cases[] = {
        {"a Hello of the other ship", 2, hello(1, 22), &RelayCounts::otherSeat},
        {"a key of the other ship", 1, keys(11, 2, {'1', '7'}), &RelayCounts::otherSeat},
        {"another session in a seat", 1, keys(99, 3, {'1'}), &RelayCounts::otherSession},
        {"cut short", 1, Bytes{'R', 'D', 1, 2, 0}, &RelayCounts::malformed},
        {"nobody's bytes", 1, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
         &RelayCounts::malformed},
        {"oversized", 1, Bytes(maxPacketSize + 1, 'R'), &RelayCounts::oversized},
        {"a damaged room packet", 1, Bytes{'R', 'R', 1, 1, 3, 'A'}, &RelayCounts::malformed},
        {"a seat of its own to a room packet", 1, writeRelay(RelaySeated{1, "AAAAAAAA"}),
         &RelayCounts::malformed},
        {"a stranger's game packet", 9, hello(1, 5), &RelayCounts::unseated},
    };
    for (const Case& c : cases) {
        // Counters run on from case to case, so each is compared with its value just before.
        const std::uint64_t before = relay.counts().*c.counter;
        EXPECT_TRUE(relay.receive(c.from, "10.0.0.9", c.bytes, t0).empty()) << c.what;
        EXPECT_EQ(relay.counts().*c.counter, before + 1) << c.what;
    }
    // That is the Hello from the start; none of the cases got through.
    EXPECT_EQ(relay.counts().forwarded, 1u);
}

TEST_F(Rooms, CodesAreUnambiguousDistinctAndTypedInEitherCase) {
    std::set<std::string> codes;
    for (PeerId peer = 1; peer <= 200; ++peer) {
        // Each peer comes from an address of its own, so the limits per address do not get in the
        // way of 200 rooms.
        const auto made = answer(peer, ask(), "10.0.1." + std::to_string(peer));
        const std::string code = std::get<RelaySeated>(made).code;
        EXPECT_EQ(code.size(), codeLength);
        EXPECT_EQ(code.find_first_not_of(codeLetters), std::string::npos) << code;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 200u);
    const std::string code = *codes.begin();
    std::string lower = code;
    // This shift suits capital letters only, and the check above has shown that a code holds
    // nothing else.
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(normalRoomCode(lower), code);
    // One letter short, one too many, a digit, a letter that codes do not use, and a space at the
    // end. None of them may be repaired into a code.
    for (const char* bad : {"", "ACDEFHJ", "ACDEFHJKM", "ACDEFHJ0", "ACDEFHJB", "ACDEFHJ "})
        EXPECT_FALSE(normalRoomCode(bad)) << bad;
}

TEST_F(Rooms, JoiningAttemptsAreLimitedPerAddressAndAMinuteLater) {
    const int limit = RelayLimits{}.joinsPerMinute;
    // Each try comes from a new peer number, so a count kept by peer would never reach the limit;
    // the shared address is what adds them up.
    for (int i = 0; i < limit; ++i) {
        EXPECT_EQ(std::get<RelayRefused>(answer(100 + i, ask("ACDEFHJK"))).why,
                  RelayRefusal::noSuchRoom);
    }
    EXPECT_EQ(std::get<RelayRefused>(answer(200, ask("ACDEFHJK"))).why, RelayRefusal::tooManyJoins);
    // An address that has used up its tries may not open a room either.
    EXPECT_EQ(std::get<RelayRefused>(answer(201, ask())).why, RelayRefusal::tooManyJoins);
    // Another address is not held up, and the first tries again a minute later.
    EXPECT_TRUE(std::holds_alternative<RelaySeated>(answer(202, ask(), "10.0.0.7")));
    // The tries belong to a minute, and at 61 seconds the first address is served again.
    relay.expire(t0 + 61s);
    EXPECT_TRUE(std::holds_alternative<RelaySeated>(answer(203, ask(), "10.0.0.1", t0 + 61s)));
}

TEST(RelayRoomLimits, RoomsAreBoundedAndFreedWhenBothLeaveOrFallSilent) {
    std::uint32_t n = 0;
    RelayLimits limits;
    limits.maxRooms = 3;
    // All peers here share one address, so the limit on tries is raised to keep it from being met
    // before the limit on rooms.
    limits.joinsPerMinute = 100;
    // The factor is odd, so with 32-bit wrapping different values of n give different numbers, and
    // the three rooms get codes that can be told apart.
    RelayRooms relay(limits, [&] { return n++ * 2654435761u; });
    std::vector<std::string> codes;
    for (PeerId peer = 1; peer <= 3; ++peer) {
        auto out = relay.receive(peer, "a", ask(), t0);
        codes.push_back(std::get<RelaySeated>(*readRelay(out.at(0).bytes)).code);
    }
    auto full = relay.receive(4, "a", ask(), t0);
    EXPECT_EQ(std::get<RelayRefused>(*readRelay(full.at(0).bytes)).why, RelayRefusal::relayFull);
    // Room 0: both in, both leave. Room 1: lonely creator leaves. Room 2: both in, silent.
    relay.receive(5, "a", ask(codes[0]), t0);
    relay.receive(6, "a", ask(codes[2]), t0);
    // Peer 5 is still in room 0, so the room stays and the count remains 3. Its empty seat is not
    // given out again, as the next request shows.
    relay.left(1);
    EXPECT_EQ(relay.rooms(), 3u);
    const auto late = relay.receive(7, "a", ask(codes[0]), t0);  // a side gone: no new seat
    EXPECT_EQ(std::get<RelayRefused>(*readRelay(late.at(0).bytes)).why, RelayRefusal::roomFull);
    // A side that left is a stranger: nothing it sends passes, and it is seated nowhere.
    EXPECT_TRUE(relay.receive(1, "a", hello(1, 1), t0).empty());
    EXPECT_EQ(relay.counts().unseated, 1u);
    EXPECT_FALSE(relay.seated(1));
    // With peer 5 gone, room 0 is empty and freed; peer 2 was alone in room 1, so that one goes
    // with it. Only the silent room is left.
    relay.left(5);
    relay.left(2);
    EXPECT_EQ(relay.rooms(), 1u);
    // The limit for silence is met exactly at 60 seconds. The call then returns the peers of the
    // freed room, both of them, and a second earlier it returns none.
    EXPECT_TRUE(relay.expire(t0 + 59s).empty());
    EXPECT_EQ(relay.expire(t0 + 60s), (std::vector<PeerId>{3, 6}));
    EXPECT_EQ(relay.rooms(), 0u);
    // Two rooms were freed by leaving and one by silence; both ways are counted together.
    EXPECT_EQ(relay.counts().roomsFreed, 3u);
    // Forgotten peers are strangers now.
    EXPECT_TRUE(relay.receive(3, "a", hello(1, 1), t0 + 60s).empty());
    EXPECT_EQ(relay.counts().unseated, 2u);
}

TEST(RelayRoomLimits, AnAddressHoldsItsShareOfRoomsAndGamesThatWorkAreNotTries) {
    std::mt19937 random{3};
    RelayRooms relay(RelayLimits{}, [&] { return static_cast<std::uint32_t>(random()); });
    const int share = RelayLimits{}.roomsPerAddress;
    // Many games from one machine, one after the other: each room opened, joined and left.
    for (PeerId peer = 1; peer <= 60; peer += 2) {
        const auto made = relay.receive(peer, "a", ask(), t0);
        const auto code = std::get<RelaySeated>(*readRelay(made.at(0).bytes)).code;
        const auto joined = relay.receive(peer + 1, "a", ask(code), t0);
        ASSERT_TRUE(std::holds_alternative<RelaySeated>(*readRelay(joined.at(0).bytes)));
        relay.left(peer);
        relay.left(peer + 1);
    }
    EXPECT_EQ(relay.rooms(), 0u);
    // Rooms held open at once are bounded by address.
    for (int i = 0; i < share; ++i) {
        const auto made = relay.receive(100 + i, "a", ask(), t0);
        ASSERT_TRUE(std::holds_alternative<RelaySeated>(*readRelay(made.at(0).bytes)));
    }
    // The share is used up, and the reason given must be the number of rooms and not the number of
    // tries. Another address can still open one.
    const auto over = relay.receive(200, "a", ask(), t0);
    EXPECT_EQ(std::get<RelayRefused>(*readRelay(over.at(0).bytes)).why, RelayRefusal::tooManyRooms);
    const auto other = relay.receive(201, "b", ask(), t0);
    EXPECT_TRUE(std::holds_alternative<RelaySeated>(*readRelay(other.at(0).bytes)));
    // Peer 100 was alone in its room, so its leaving frees the room and the address is one below
    // its share again.
    relay.left(100);  // a room freed makes room for another
    const auto again = relay.receive(202, "a", ask(), t0);
    EXPECT_TRUE(std::holds_alternative<RelaySeated>(*readRelay(again.at(0).bytes)));
}

TEST(RelayRoomLimits, AFloodingPeerIsHeldToItsRate) {
    RelayLimits limits;
    limits.packetsPerSecond = 100;
    // A peer may send 10 packets at once and gains 100 a second after that, which is one every 10
    // ms.
    limits.packetBurst = 10;
    std::mt19937 random{1};
    RelayRooms relay(limits, [&] { return static_cast<std::uint32_t>(random()); });
    const auto made = relay.receive(1, "a", ask(), t0);
    const auto code = std::get<RelaySeated>(*readRelay(made.at(0).bytes)).code;
    relay.receive(2, "b", ask(code), t0);
    std::size_t through = 0;
    for (std::uint32_t i = 1; i <= 50; ++i)
        through += relay.receive(1, "a", hello(1, 5, i), t0).size();
    // Of 50 packets sent at the same instant, 10 pass and 40 are counted as flooding. The request
    // for a room came from the same peer at the same time and took nothing from the ten.
    EXPECT_EQ(through, 10u);
    EXPECT_EQ(relay.counts().flooding, 40u);
    // A tenth of a second later, ten more.
    for (std::uint32_t i = 51; i <= 70; ++i)
        through += relay.receive(1, "a", hello(1, 5, i), t0 + 100ms).size();
    // In 100 ms the peer has gained 10 more, so of the 20 packets sent then half pass, and 10 and
    // 10 make 20.
    EXPECT_EQ(through, 20u);
}

TEST(RelayWireTest, EveryMessageReadsBackAndDamagedOnesAreRefused) {
    for (const RelayMessage& m : {RelayMessage{RelayAsk{}}, RelayMessage{RelayAsk{"ACDEFHJK"}},
                                  RelayMessage{RelaySeated{2, "YXWVUTRQ"}},
                                  RelayMessage{RelayRefused{RelayRefusal::tooManyRooms}}}) {
        // The message read is written again and the bytes are compared, which covers each field
        // without a comparison for each type.
        const auto read = readRelay(writeRelay(m));
        ASSERT_TRUE(read);
        EXPECT_EQ(writeRelay(*read), writeRelay(m));
    }
    // A room packet starts with two letters, protocol 1 and a type: 1 asks, 2 gives a seat, 3
    // refuses. A code is preceded by its length, which is 8, or 0 when asking for a new room.
    // Reasons for a refusal start at 1 and end at 5, so both 0 and 6 are turned down.
    const Bytes bad[] = {
        {'R', 'R'},                                                      // cut short
        {'R', 'R', 2, 1, 0},                                             // another protocol
        {'R', 'R', 1, 9, 0},                                             // unknown type
        {'R', 'R', 1, 1, 8, 'A', 'C', 'D'},                              // code cut short
        {'R', 'R', 1, 1, 3, 'A', 'C', 'D'},                              // a code of three letters
        {'R', 'R', 1, 1, 8, 'a', 'c', 'd', 'e', 'f', 'h', 'j', 'k'},     // not in capitals
        {'R', 'R', 1, 2, 3, 8, 'A', 'C', 'D', 'E', 'F', 'H', 'J', 'K'},  // seat 3
        {'R', 'R', 1, 2, 1, 0},                                          // a seat without a code
        {'R', 'R', 1, 3, 0},                                             // no reason
        {'R', 'R', 1, 3, 6},                                             // an unknown reason
        {'R', 'R', 1, 3, 1, 0},  // a byte after the last field
    };
    for (const Bytes& b : bad) EXPECT_FALSE(readRelay(b)) << b.size();
}

}  // namespace
}  // namespace rymd::net
