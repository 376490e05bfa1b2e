/*
 * Checks the packet codec in both directions: packets read back as they were written, and bytes
 * that break a rule come back as a particular fault. One sample packet of each kind serves as the
 * base, and many malformed cases are made by patching or cutting its written bytes at a known
 * offset. The reader returns a packet, a fault or, for a Hello of another protocol, the little it
 * could learn about the sender, so the tests first look at which of these they hold. The writer
 * has to refuse what the reader would not take.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "net/PacketCodec.h"

namespace rymd::net {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The five letters of the version matter beyond this packet: the offsets of the later Hello fields
// are worked out from that length.
Packet helloPacket() {
    Hello h;
    h.programVersion = "0.1.0";
    h.fps = 60;
    // A quarter can be held exactly in a double, so the value read back may be compared with ==.
    h.clock = 43200.25;
    h.seat = 1;
    h.peerSession = 77;
    h.stamp = 1000;
    h.echo = 990;
    h.echoHeld = 3;
    return {1, 42, h};
}

// Covers ticks 20 to 24. The keys are in tick order, with two in tick 22, and the malformed cases
// rely on this order and on there being five ticks.
Packet keysPacket() {
    Keys k;
    k.ackNext = 10;
    k.firstTick = 20;
    k.tickCount = 5;
    k.keys = {{20, '1'}, {22, ' '}, {22, '4'}, {24, 'q'}};
    k.stamp = 5;
    k.echo = 4;
    k.echoHeld = 1;
    return {2, 42, k};
}

Packet hashesPacket() {
    // An entry takes 20 bytes, a tick of 4 and two hashes of 8 each. The values differ in each of
    // their bytes or between the entries, so a swapped half or entry would show.
    return {3, 42, Hashes{{{60, 0x0123456789abcdefull, 7}, {120, 8, 0xfedcba9876543210ull}}}};
}

Packet quitPacket() {
    return {4, 42, Quit{QuitReason::desync, 99}};
}

Bytes bytesOf(const Packet& p) {
    return writePacket(p);
}

// The bytes with `patch` written at `at` (and the packet lengthened if it runs past the end).
Bytes with(Bytes bytes, std::size_t at, const Bytes& patch) {
    if (bytes.size() < at + patch.size()) bytes.resize(at + patch.size());
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}
Bytes truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}
// Takes the bytes out by shifting, lowest first, so the order is the same on any machine. The copy
// into an integer gives access to the bits of the double without changing them.
Bytes le64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    Bytes out;
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return out;
}

// Where the fields sit: the header is 12 bytes, then each body as docs/netplay.md lays it out.
constexpr std::size_t helloFps = 12 + 1 + 5;  // after the version "0.1.0"
constexpr std::size_t helloClock = helloFps + 2;
constexpr std::size_t helloSeat = helloClock + 8;
// After the header come the next tick acknowledged and the first tick, 4 bytes each. The count of
// ticks then takes 2 bytes and the count of keys 1, so the entries begin at 23, each with a 2-byte
// distance from the first tick and the key itself.
constexpr std::size_t keysCount = 20;
constexpr std::size_t keysEntries = 23;

TEST(NetPackets, EveryKindReadsBackAsWritten) {
    for (const Packet& p : {helloPacket(), keysPacket(), hashesPacket(), quitPacket()}) {
        const ReadResult read = readPacket(bytesOf(p));
        ASSERT_TRUE(std::holds_alternative<Packet>(read)) << p.body.index();
        const Packet& back = std::get<Packet>(read);
        EXPECT_EQ(back.sequence, p.sequence);
        EXPECT_EQ(back.session, p.session);
        EXPECT_EQ(writePacket(back), bytesOf(p));  // every field, byte for byte
    }
    const auto& k = std::get<Keys>(std::get<Packet>(readPacket(bytesOf(keysPacket()))).body);
    ASSERT_EQ(k.keys.size(), 4u);
    EXPECT_EQ(k.keys[2].tick, 22u);
    EXPECT_EQ(k.keys[2].key, '4');
    const auto& h = std::get<Hello>(std::get<Packet>(readPacket(bytesOf(helloPacket()))).body);
    EXPECT_EQ(h.programVersion, "0.1.0");
    EXPECT_EQ(h.clock, 43200.25);
}

TEST(NetPackets, TheWireIsLittleEndianWhateverTheMachine) {
    const Bytes b = bytesOf(quitPacket());
    // In order: the two letters every packet starts with, protocol 1, type 4, sequence 4 and
    // session 42 in four bytes each, the reason 2 and the tick 99. The low byte comes first in
    // each number.
    const Bytes expected = {'R', 'D', 1, 4, 4, 0, 0, 0, 42, 0, 0, 0, 2, 99, 0, 0, 0};
    EXPECT_EQ(b, expected);
}

struct Malformed {
    const char* name;
    Bytes bytes;
    Fault fault;
};

TEST(NetPackets, MalformedPacketsAreDroppedWithTheirFault) {
    const Bytes hello = bytesOf(helloPacket());
    const Bytes keys = bytesOf(keysPacket());
    const Bytes hashes = bytesOf(hashesPacket());
    const Bytes quit = bytesOf(quitPacket());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Announces one tick with nine keys, drops the old entries, adds nine for the first tick and
    // closes with ten zero bytes for the time stamps.
    Bytes nineKeys = with(keys, keysCount, {1, 0, 9});
    nineKeys.resize(keysEntries);
    for (int i = 0; i < 9; ++i) nineKeys.insert(nineKeys.end(), {0, 0, '2'});
    nineKeys.insert(nineKeys.end(), 10, 0);
    // Built in the same way with one key fewer. As this one is accepted, the nine keys must fail
    // by their number and not by a slip in building them.
    Bytes eightKeys = with(keys, keysCount, {1, 0, 8});
    eightKeys.resize(keysEntries);
    for (int i = 0; i < 8; ++i) eightKeys.insert(eightKeys.end(), {0, 0, '2'});
    eightKeys.insert(eightKeys.end(), 10, 0);
    ASSERT_TRUE(std::holds_alternative<Packet>(readPacket(eightKeys)));  // the limit itself is fine

    // Ticks end at 0x7fffffff, so the bytes 0, 0, 0, 0x80 are one too many; a first tick of
    // 0x7fffffff fails because five ticks follow from it. The bytes 1, 1 as a count of ticks mean
    // 257. A key at distance 5 is past ticks 0 to 4, and moving the second key to distance 3 puts
    // it behind the third at 2. Three bytes that start wrongly are not ours rather than too short,
    // so the start is judged first.
    const std::vector<Malformed> cases = {
        {"nothing", {}, Fault::tooShort},
        {"one byte", {'R'}, Fault::tooShort},
        {"a header cut short", truncated(keys, 11), Fault::tooShort},
        {"a body cut short", truncated(keys, keys.size() - 1), Fault::tooShort},
        {"entries announced, not there", truncated(keys, keysEntries + 4), Fault::tooShort},
        {"a version cut short", truncated(hello, 15), Fault::tooShort},
        {"another program's bytes", with(keys, 0, {'X', 'Y'}), Fault::notOurs},
        {"short and not ours", {'G', 'E', 'T'}, Fault::notOurs},
        {"over the size limit", Bytes(maxPacketSize + 1, 'R'), Fault::tooLong},
        {"a byte after the last field", with(quit, quit.size(), {0}), Fault::tooLong},
        {"keys of another protocol", with(keys, 2, {2}), Fault::wrongProtocol},
        {"type 0", with(keys, 3, {0}), Fault::unknownType},
        {"type 5", with(keys, 3, {5}), Fault::unknownType},
        {"sequence 0", with(keys, 4, {0, 0, 0, 0}), Fault::badField},
        {"session 0", with(keys, 8, {0, 0, 0, 0}), Fault::badField},
        {"ack past the last tick", with(keys, 12, {1, 0, 0, 0x80}), Fault::badField},
        {"first tick past the last", with(keys, 16, {0, 0, 0, 0x80}), Fault::badField},
        {"ticks running past the last", with(keys, 16, {0xff, 0xff, 0xff, 0x7f}), Fault::badField},
        {"more ticks than a packet holds", with(keys, keysCount, {1, 1}), Fault::badField},
        {"keys in no tick", with(keys, keysCount, {0, 0}), Fault::badField},
        {"a key past the ticks", with(keys, keysEntries, {5, 0}), Fault::badField},
        {"keys out of order", with(keys, keysEntries + 3, {3, 0}), Fault::badField},
        {"a control character as a key", with(keys, keysEntries + 2, {0x01}), Fault::badField},
        {"a byte past ASCII as a key", with(keys, keysEntries + 2, {0x80}), Fault::badField},
        {"DEL as a key", with(keys, keysEntries + 2, {0x7f}), Fault::badField},
        {"nine keys in one tick", nineKeys, Fault::badField},
        {"an empty version", with(hello, 12, {0}), Fault::badField},
        {"a version over 32", with(hello, 12, {33}), Fault::badField},
        {"a newline in the version", with(hello, 13, {'\n'}), Fault::badField},
        {"fps 9", with(hello, helloFps, {9, 0}), Fault::badField},
        {"fps 241", with(hello, helloFps, {241, 0}), Fault::badField},
        {"clock NaN", with(hello, helloClock, le64(nan)), Fault::badField},
        {"clock infinite", with(hello, helloClock, le64(inf)), Fault::badField},
        {"clock before midnight", with(hello, helloClock, le64(-0.5)), Fault::badField},
        {"clock at the next midnight", with(hello, helloClock, le64(86400)), Fault::badField},
        {"seat 0", with(hello, helloSeat, {0}), Fault::badField},
        {"seat 3", with(hello, helloSeat, {3}), Fault::badField},
        {"no hashes", truncated(with(hashes, 12, {0}), 13), Fault::badField},
        {"five hashes", with(hashes, 12, {5}), Fault::badField},
        {"hashes out of order", with(hashes, 13 + 20, {60, 0, 0, 0}), Fault::badField},
        {"hash tick past the last", with(hashes, 13, {0, 0, 0, 0x80}), Fault::badField},
        {"an unknown reason to quit", with(quit, 12, {4}), Fault::badField},
    };
    for (const Malformed& c : cases) {
        const ReadResult read = readPacket(c.bytes);
        // Stops here if a case was read as a packet, since asking for its fault below would throw.
        ASSERT_TRUE(std::holds_alternative<Fault>(read)) << c.name << " was read";
        EXPECT_EQ(std::get<Fault>(read), c.fault)
            << c.name << ": " << faultName(std::get<Fault>(read));
    }
}

TEST(NetPackets, AHelloOfAnotherProtocolStillSaysWhoItIs) {
    // Besides the protocol number, the bytes after the version are made nonsense. A later protocol
    // may lay them out differently, so nothing but the version may be read from such a Hello.
    const Bytes future = with(with(bytesOf(helloPacket()), 2, {7}), helloFps, {0xff, 0xff, 0xff});
    const ReadResult read = readPacket(future);
    ASSERT_TRUE(std::holds_alternative<ForeignHello>(read));
    EXPECT_EQ(std::get<ForeignHello>(read).protocol, 7);
    EXPECT_EQ(std::get<ForeignHello>(read).programVersion, "0.1.0");
    // ... but only once its version reads as one.
    EXPECT_EQ(std::get<Fault>(readPacket(with(future, 13, {0x00}))), Fault::badField);
}

// Each packet breaks one rule of the reader: a key for tick 21 after one for tick 24, a session of
// 0, and a version of 33 letters where 32 are allowed. Writing throws, so the error shows at the
// sender and not as a silent drop at the other end.
TEST(NetPackets, OnlyPacketsTheReaderTakesAreWritten) {
    Packet bad = keysPacket();
    std::get<Keys>(bad.body).keys.push_back({21, '1'});  // out of order
    EXPECT_THROW(writePacket(bad), std::invalid_argument);
    Packet noSession = quitPacket();
    noSession.session = 0;
    EXPECT_THROW(writePacket(noSession), std::invalid_argument);
    Packet longVersion = helloPacket();
    std::get<Hello>(longVersion.body).programVersion = std::string(33, '1');
    EXPECT_THROW(writePacket(longVersion), std::invalid_argument);
}

}  // namespace
}  // namespace rymd::net
