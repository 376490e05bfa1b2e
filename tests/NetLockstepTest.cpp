/*
 * Drives lockstep sessions without a real network and checks what they admit, refuse, report and
 * end on. Some tests hand two sides to a simulated duel, which runs them over a link of a given
 * shape and keeps a log for each; the others write packets or pass bytes between sessions by hand,
 * at times they choose themselves. A session has to get through the exchange of Hellos before it
 * admits ticks, so the tests first bring it to the playing phase and then disturb it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/LockstepSession.h"
#include "net/SeatKeys.h"
#include "support/SimulatedDuel.h"

namespace rymd::net {
namespace {

using testing::DuelSide;
using testing::LinkShape;
using testing::SimulatedDuel;

constexpr std::int64_t ticks = 600;  // ten seconds at 60

// Builds the settings both sides of a test share. Seat 1 sets the pace of 60, while the other seat
// passes 0 and takes the pace of the host. A delay of nullopt leaves the choice to the session.
SessionConfig config(int seat, std::optional<int> delay, std::uint32_t session) {
    SessionConfig c;
    c.programVersion = "0.1.0";
    c.seat = seat;
    c.fps = seat == 1 ? 60 : 0;
    c.clock = 43200.5;
    c.inputDelay = delay;
    c.session = session;
    return c;
}

// One row of the link table. The row names show how to read the shape: 30 in first place makes a
// 60 ms round trip, so it is the delay one way in milliseconds, and 100 in third place is 10 %
// loss, so losses are counted per thousand.
struct Link {
    const char* name;
    LinkShape shape;
    std::optional<int> delay;
    int largestAutoDelay;  // for an automatic delay: the most it may choose
};

// The heart of lockstep: whatever the link does, both sides admit the same keys at the same
// ticks, and each side's own keys join exactly the input delay after they were pressed.
TEST(NetLockstep, BothSidesAdmitTheSameKeysAtTheSameTicksOverAnyLink) {
    // At 60 ticks a second a tick lasts 16.7 ms. One way, 30 ms is 1.8 ticks and 100 ms is 6, and
    // the largest automatic delays of 4 and 10 leave some room above that. Rows with a fixed delay
    // put 0 there, as the limit is not looked at for them. The last row's delay of 1 tick is
    // shorter than its 50 ms link, so ticks have to wait, but the keys must agree all the same.
    const std::vector<Link> links = {
        {"perfect", {0, 0, 0, 0}, 2, 0},
        {"60 ms round trip", {30, 0, 0, 0}, std::nullopt, 4},
        {"60 ms round trip, fixed delay", {30, 0, 0, 0}, 3, 0},
        {"200 +- 30 ms, 10 % loss", {100, 30, 100, 0}, std::nullopt, 10},
        {"packets overtaking each other", {20, 19, 0, 0}, 4, 0},
        {"loss, reordering and copies", {40, 35, 150, 50}, 5, 0},
        {"a delay too short for the link", {50, 10, 50, 0}, 1, 0},
    };
    std::uint32_t seed = 1;
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        DuelSide host{config(1, link.delay, 11), testing::randomPresses(1, ticks, seed), {}};
        DuelSide guest{config(2, link.delay, 22), testing::randomPresses(2, ticks, seed + 1), {}};
        // The seed goes up only here, after both sides have been built with it. Row one uses 1 for
        // the host's presses and the link and 2 for the guest's presses, row two uses 2 and 3.
        // Fixed seeds let a failing row be repeated.
        SimulatedDuel duel(host, guest, link.shape, seed++);
        // The game itself lasts ten seconds; the far larger limit leaves time for links that keep
        // ticks waiting.
        duel.run(ticks, std::chrono::seconds(300));
        const auto& a = duel.log(0);
        const auto& b = duel.log(1);
        ASSERT_EQ(a.ticks.size(), static_cast<std::size_t>(ticks));
        ASSERT_EQ(b.ticks.size(), static_cast<std::size_t>(ticks));
        std::size_t keys = 0;
        for (std::int64_t t = 0; t < ticks; ++t) {
            ASSERT_EQ(a.ticks[t].tick, t);
            ASSERT_EQ(b.ticks[t].tick, t);
            // The ships are compared one by one, so a key credited to the wrong ship fails even if
            // the tick holds the same keys overall.
            ASSERT_EQ(a.ticks[t].ship1, b.ticks[t].ship1) << "tick " << t;
            ASSERT_EQ(a.ticks[t].ship2, b.ticks[t].ship2) << "tick " << t;
            keys += a.ticks[t].inOrder().size();
        }
        // Two games without a key would agree as well, so the comparison counts only if enough
        // keys were played.
        EXPECT_GT(keys, 100u);
        for (int side = 0; side < 2; ++side) {
            const LockstepSession& s = duel.session(side);
            EXPECT_EQ(s.phase(), Phase::playing) << s.message();
            // Stale drops are left out, since a link that copies or reorders packets brings them
            // about. These three kinds would mean that an honest peer had broken the protocol.
            EXPECT_EQ(s.drops().foreignKeys + s.drops().conflicting + s.drops().outOfRange, 0u);
            // Shows that the sides did compare their states along the way, so that staying in the
            // playing phase says something about agreement.
            EXPECT_GE(s.hashesCompared(), 5u);
            if (!link.delay) {
                // The session may settle on more than one delay during a game, and each of them
                // has to stay within the row's limit.
                for (int d : duel.log(side).delays) EXPECT_LE(d, link.largestAutoDelay);
                continue;
            }
            // With a fixed delay, each own key lands exactly D ticks after its press.
            const auto& presses = (side == 0 ? host : guest).presses;
            // Starts at D, the first tick a press can reach: with a delay of 3, tick 3 must hold
            // what was pressed at tick 0. A tick without a matching press must be empty, so a key
            // that lands late or a second time fails too.
            for (std::int64_t t = *link.delay; t < ticks; ++t) {
                const auto it = presses.find(t - *link.delay);
                const std::string pressed = it == presses.end() ? "" : it->second;
                const auto& own = side == 0 ? a.ticks[t].ship1 : a.ticks[t].ship2;
                ASSERT_EQ(own, pressed) << "tick " << t;
            }
        }
    }
}

// Keys fall into three groups: those of one ship, the shared space and q, and those neither seat
// may send, such as Q, p or Escape. The first half checks the rule by itself, the second checks
// that press() applies it in a running game.
TEST(NetLockstep, ASideSendsOnlyItsOwnShipsKeysAndTheSharedOnes) {
    for (int seat : {1, 2}) {
        for (char key : std::string("12347890 qQpmx\x1b")) {
            const bool own =
                std::string(seat == 1 ? "1234" : "7890").find(key) != std::string::npos;
            EXPECT_EQ(seatMaySend(seat, key), own || key == ' ' || key == 'q')
                << "seat " << seat << " key " << key;
        }
    }
    DuelSide host{config(1, 2, 11), {}, {}};
    DuelSide guest{config(2, 2, 22), {}, {}};
    SimulatedDuel duel(host, guest, {}, 1);
    // A few ticks bring both sides past the handshake, so that the presses below are judged during
    // play.
    duel.run(3, std::chrono::seconds(1));
    LockstepSession& s = duel.session(0);
    ASSERT_EQ(s.phase(), Phase::playing);
    EXPECT_FALSE(s.press('7'));
    EXPECT_FALSE(s.press('p'));
    // No tick begins between these presses, so they gather in the same one. The two refused keys
    // take up no place: four keys here and four times 2 below make eight, which is the limit.
    for (char key : std::string("1 q4")) EXPECT_TRUE(s.press(key));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(s.press('2'));
    EXPECT_FALSE(s.press('2')) << "a ninth key in one tick";
}

// A peer that does not keep to the protocol: whatever it sends, the honest side's game takes
// only the keys the protocol allows it, and counts what it dropped.
struct Hostile {
    const char* name;
    std::vector<std::vector<std::uint8_t>> packets;  // after the honest first key packet
    std::uint64_t DropCounts::*counter;              // nullptr: a reader's fault
    // No case sets another value: whatever else arrives, the 7 at tick 2 must be played once and
    // must not be replaced or removed.
    std::string tick2 = "7";                         // what ship 2 does at tick 2
};

std::vector<std::uint8_t> keysFrom(std::uint32_t sequence, std::uint32_t session, Keys keys) {
    return writePacket({sequence, session, std::move(keys)});
}

TEST(NetLockstep, AHostilePeersPacketsAreDroppedAndCounted) {
    constexpr std::uint32_t hostSession = 100;
    constexpr std::uint32_t peer = 200;
    // Covers ticks 0 to 4 with one key, the 7 at tick 2. The numbers are the next tick
    // acknowledged, the first tick and the number of ticks; the last three are the time stamps,
    // not used here.
    const Keys honest{0, 0, 5, {{2, '7'}}, 0, 0, 0};
    Keys foreign = honest;
    // Only the 7 is allowed to seat 2. The 1 and the 4 belong to the other ship and p to no one,
    // and they have to be taken out without losing the rest of the packet.
    foreign.keys = {{1, '1'}, {2, '7'}, {2, '4'}, {3, 'p'}};
    Keys changed = honest;
    // Gives tick 2 an 8 in place of the 7. It counts as a conflict when it comes with a newer
    // sequence number, but as stale when its number is older than one already taken.
    changed.keys = {{2, '8'}};
    const Keys ackTooFar{1000, 0, 0, {}, 0, 0, 0};
    const Keys farAhead{0, 0, 200, {}, 0, 0, 0};
    // Offers ticks 10 and 11 while the peer has sent keys only up to tick 4, so ticks 5 to 9 are
    // missing in between.
    const Keys pastAGap{0, 10, 2, {{10, '7'}}, 0, 0, 0};
    Hello stranger;
    stranger.programVersion = "0.1.0";
    stranger.seat = 2;
    const std::vector<Hostile> cases = {
        {"the other ship's keys and keys of no one's",
         {keysFrom(2, peer, foreign)},
         &DropCounts::foreignKeys},
        {"the same packet again",
         {keysFrom(2, peer, honest), keysFrom(2, peer, honest)},
         &DropCounts::stale},
        {"an older packet",
         {keysFrom(3, peer, honest), keysFrom(2, peer, changed)},
         &DropCounts::stale},
        {"another session's keys",
         {keysFrom(2, peer, honest), keysFrom(3, 300, changed)},
         &DropCounts::otherSession},
        {"another session's Hello",
         {keysFrom(2, peer, honest), writePacket({3, 300, stranger})},
         &DropCounts::otherSession},
        {"a tick's keys changed",
         {keysFrom(2, peer, honest), keysFrom(3, peer, changed)},
         &DropCounts::conflicting},
        {"acknowledging keys never sent",
         {keysFrom(2, peer, honest), keysFrom(3, peer, ackTooFar)},
         &DropCounts::outOfRange},
        {"keys far ahead of the game",
         {keysFrom(2, peer, honest), keysFrom(3, peer, farAhead)},
         &DropCounts::outOfRange},
        {"keys past a tick still missing",
         {keysFrom(2, peer, honest), keysFrom(3, peer, pastAGap)},
         &DropCounts::gaps},
        {"bytes of no packet", {keysFrom(2, peer, honest), {'G', 'E', 'T', ' ', '/'}}, nullptr},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        LockstepSession host(config(1, 2, hostSession));
        Hello hello;
        hello.programVersion = "0.1.0";
        hello.seat = 2;
        // Naming the host's session shows that the peer has already heard from it, so this one
        // packet completes the handshake.
        hello.peerSession = hostSession;
        const Micros now{1'000'000};
        host.receive(writePacket({1, peer, hello}), now);
        ASSERT_EQ(host.phase(), Phase::playing);
        for (const auto& bytes : c.packets) host.receive(bytes, now);
        std::string ship2;
        // Five ticks are all that the honest packet covers. Each adds its keys and a bar, so ticks
        // 0 to 4 with a single 7 at tick 2 give ||7|||.
        for (int t = 0; t < 5; ++t) {
            const auto keys = host.beginTick(now);
            ASSERT_TRUE(keys) << "tick " << t;
            EXPECT_EQ(keys->ship1, "");
            ship2 += keys->ship2 + "|";
        }
        EXPECT_EQ(ship2, "||" + c.tick2 + "|||");
        EXPECT_EQ(host.phase(), Phase::playing);
        const DropCounts& d = host.drops();
        if (c.counter) {
            EXPECT_GT(d.*c.counter, 0u);
            // The total must equal the one counter, so a packet is not counted under a second
            // heading as well.
            EXPECT_EQ(d.total(), d.*c.counter);
        } else {
            // Bytes that cannot be read are counted by the fault the reader gave, not by one of
            // the counters for well-formed packets.
            EXPECT_EQ(d.unread[static_cast<std::size_t>(Fault::notOurs)], 1u);
        }
    }
}

// Two configurations that meet, and how it should end: an empty list means they play, otherwise
// both sides refuse and their messages hold each of the texts.
struct Pairing {
    const char* name;
    std::string hostVersion, guestVersion;
    int hostFps, guestFps;
    int guestSeat;
    std::vector<std::string> bothName;  // every message names these; none: they play
};

TEST(NetLockstep, TheHandshakeRefusesAnotherVersionOrPaceNamingBoth) {
    // A guest with fps 0 follows the host, while 60 against 30 is a disagreement that neither side
    // may settle by itself. The second row uses 30 so that a pace other than the usual one is
    // agreed on as well.
    const std::vector<Pairing> cases = {
        {"same version, the host's pace", "0.1.0", "0.1.0", 60, 0, 2, {}},
        {"same version, same pace", "0.1.0", "0.1.0", 30, 30, 2, {}},
        {"another version", "0.1.0", "0.2.0", 60, 0, 2, {"0.1.0", "0.2.0"}},
        {"another pace", "0.1.0", "0.1.0", 60, 30, 2, {"60 ticks", "30 ticks", "--fps"}},
        {"both ship 1", "0.1.0", "0.1.0", 60, 60, 1, {"ship 1"}},
    };
    for (const Pairing& c : cases) {
        SCOPED_TRACE(c.name);
        SessionConfig h = config(1, 2, 11);
        h.programVersion = c.hostVersion;
        h.fps = c.hostFps;
        SessionConfig g = config(c.guestSeat, 2, 22);
        g.programVersion = c.guestVersion;
        g.fps = c.guestFps;
        SimulatedDuel duel({h, {}, {}}, {g, {}, {}}, {10, 0, 0, 0}, 3);
        // Sides that refuse each other never reach a first tick, so the run also ends once both
        // have left the connecting phase.
        duel.run(1, std::chrono::seconds(2), [&] {
            return duel.session(0).phase() != Phase::connecting &&
                   duel.session(1).phase() != Phase::connecting;
        });
        for (int side = 0; side < 2; ++side) {
            const LockstepSession& s = duel.session(side);
            if (c.bothName.empty()) {
                EXPECT_EQ(s.phase(), Phase::playing) << s.message();
                EXPECT_EQ(s.agreement().fps, c.hostFps);
                EXPECT_EQ(s.agreement().clock, 43200.5);
                continue;
            }
            EXPECT_EQ(s.phase(), Phase::refused);
            for (const std::string& name : c.bothName)
                EXPECT_NE(s.message().find(name), std::string::npos) << s.message();
        }
    }
}

TEST(NetLockstep, AHelloOfAnotherProtocolIsRefusedNamingBoth) {
    LockstepSession host(config(1, 2, 11));
    Hello hello;
    hello.programVersion = "9.9.9";
    hello.seat = 2;
    auto bytes = writePacket({1, 22, hello});
    // Byte 2 of a packet is its protocol number. It is changed after writing, because writePacket
    // puts in its own.
    bytes[2] = 9;
    host.receive(bytes, Micros{0});
    EXPECT_EQ(host.phase(), Phase::refused);
    for (const char* name : {"9.9.9", "protocol 9", "0.1.0", "protocol 1"})
        EXPECT_NE(host.message().find(name), std::string::npos) << host.message();
}

TEST(NetLockstep, SilenceShowsTheNoticeWithinHalfASecondAndGivesUpAfterTenSeconds) {
    SimulatedDuel duel({config(1, 3, 11), {}, {}}, {config(2, 3, 22), {}, {}}, {10, 2, 0, 0}, 4);
    duel.run(120, std::chrono::seconds(10));
    ASSERT_EQ(duel.log(0).ticks.size(), 120u);
    EXPECT_FALSE(duel.session(0).waiting(duel.now()));
    const Micros cut = duel.now();
    duel.cut();
    Micros notice[2] = {Micros{0}, Micros{0}};
    // The tick count is out of reach, so the run ends when both sides have given up or at 20
    // seconds. The condition is asked again and again during the run and notes only the first time
    // each side shows the notice.
    duel.run(1'000'000, std::chrono::seconds(20), [&] {
        for (int i = 0; i < 2; ++i)
            if (notice[i] == Micros{0} && duel.session(i).waiting(duel.now()))
                notice[i] = duel.now();
        return duel.session(0).phase() == Phase::gaveUp && duel.session(1).phase() == Phase::gaveUp;
    });
    for (int i = 0; i < 2; ++i) {
        // A gap of a tenth of a second is too short for the notice. If it never came, its time
        // would still be 0, the difference would be negative and this check would fail.
        EXPECT_GT(notice[i] - cut, Micros{100'000}) << "side " << i;
        EXPECT_LE(notice[i] - cut, Micros{500'000}) << "side " << i;
        EXPECT_EQ(duel.session(i).phase(), Phase::gaveUp);
        EXPECT_NE(duel.session(i).message().find("10 seconds"), std::string::npos);
    }
    // The run stopped when the later side gave up, so both limits apply to that side.
    EXPECT_GE(duel.now() - cut, Micros{9'900'000});
    EXPECT_LE(duel.now() - cut, Micros{10'100'000});
}

// A peer that still answers but sends no keys for the next tick (its window stalled): the
// notice shows all the same, from the tick that waits.
TEST(NetLockstep, ATickKeptWaitingShowsTheNoticeThoughThePeerStillAnswers) {
    LockstepSession host(config(1, 2, 100));
    Hello hello;
    hello.programVersion = "0.1.0";
    hello.seat = 2;
    hello.peerSession = 100;
    Micros now{1'000'000};
    host.receive(writePacket({1, 200, hello}), now);
    // The peer's keys cover ticks 0 to 2, so three ticks can begin and tick 3 has to wait.
    host.receive(writePacket({2, 200, Keys{0, 0, 3, {}, 0, 0, 0}}), now);
    for (int t = 0; t < 3; ++t) ASSERT_TRUE(host.beginTick(now));
    const Micros stall = now;
    std::uint32_t sequence = 3;
    for (; now < stall + Micros{600'000}; now += Micros{10'000}) {
        // Every 50 ms the peer acknowledges all up to tick 3 and offers no tick of its own, so it
        // is not silent and only the waiting tick can bring up the notice. Each packet needs a new
        // sequence number or it would be dropped as stale.
        if ((now - stall).count() % 50'000 == 0)
            host.receive(writePacket({sequence++, 200, Keys{3, 3, 0, {}, 0, 0, 0}}), now);
        host.outgoing(now);
        EXPECT_FALSE(host.beginTick(now));
        // Checked every 10 ms, so the change is pinned exactly: no notice at 290 ms, notice at 300
        // ms.
        EXPECT_EQ(host.waiting(now), now - stall >= Micros{300'000}) << (now - stall).count();
    }
    EXPECT_EQ(host.phase(), Phase::playing);
}

TEST(NetLockstep, ACleanQuitEndsTheOtherSideWithinARoundTrip) {
    SimulatedDuel duel({config(1, 3, 11), {}, {}}, {config(2, 3, 22), {}, {}}, {40, 0, 0, 0}, 5);
    duel.run(60, std::chrono::seconds(10));
    duel.session(1).quit();
    const Micros quit = duel.now();
    duel.run(1'000'000, std::chrono::seconds(2),
             [&] { return duel.session(0).phase() != Phase::playing; });
    EXPECT_EQ(duel.session(0).phase(), Phase::peerLeft);
    EXPECT_EQ(duel.session(0).message(), "the other player left the game");
    // The Quit needs 40 ms one way, which leaves 20 ms for sending and noticing it.
    EXPECT_LE(duel.now() - quit, Micros{60'000});
    EXPECT_EQ(duel.session(1).phase(), Phase::left);
}

TEST(NetLockstep, TheTicksASideThatLeftHadSentKeysForAreStillPlayed) {
    // The guest runs ahead (by up to D ticks), plays a tick, and leaves; its last keys and its
    // Quit arrive together. A game that ended there by itself must end here at that tick too.
    LockstepSession host(config(1, 3, 11));
    LockstepSession guest(config(2, 3, 22));
    Micros now{1'000'000};
    // Delivers whatever one side has to send at once and without loss, so the test alone decides
    // who has heard what.
    const auto pass = [&now](LockstepSession& from, LockstepSession& to) {
        for (auto& bytes : from.outgoing(now)) to.receive(bytes, now);
    };
    for (int i = 0; i < 3; ++i, now += Micros{1000}) {
        pass(host, guest);
        pass(guest, host);
    }
    ASSERT_EQ(host.phase(), Phase::playing);
    // The host begins tick 0 before it sends, and then sends nothing more. What it has sent by
    // then decides how far the guest can run ahead.
    ASSERT_TRUE(host.beginTick(now));
    pass(host, guest);
    std::vector<std::string> guestKeys;
    // Ends when the guest needs host keys it does not have. Its presses join three ticks later, so
    // the 0 pressed at tick 0 shows up at tick 3.
    while (const auto keys = guest.beginTick(now)) {
        guestKeys.push_back(keys->inOrder());
        guest.press(keys->tick == 1 ? '7' : '0');
    }
    ASSERT_GE(guestKeys.size(), 3u);
    guest.quit();
    now += Micros{1000};
    pass(guest, host);
    EXPECT_EQ(host.phase(), Phase::peerLeft);
    // The host began tick 0 above, before anyone had pressed a key, so its list starts with that
    // empty tick.
    std::vector<std::string> hostKeys{""};
    while (const auto keys = host.beginTick(now)) hostKeys.push_back(keys->inOrder());
    ASSERT_GE(hostKeys.size(), guestKeys.size());
    // The guest's last packet may hold keys for ticks it did not play itself, so the host can get
    // further; only the ticks both played are compared.
    hostKeys.resize(guestKeys.size());
    EXPECT_EQ(hostKeys, guestKeys);
}

TEST(NetLockstep, ADesyncStopsBothSidesWithinASecond) {
    DuelSide host{config(1, 3, 11), testing::randomPresses(1, 600, 7), {}};
    // The 120 makes the guest's game differ at that tick, while the keys stay the same on both
    // sides.
    DuelSide guest{config(2, 3, 22), testing::randomPresses(2, 600, 8), 120};
    SimulatedDuel duel(host, guest, {25, 5, 50, 0}, 6);
    // Connecting is excluded too, as otherwise the run would end before the game had begun.
    const auto over = [&](int i) {
        return duel.session(i).phase() != Phase::connecting &&
               duel.session(i).phase() != Phase::playing;
    };
    duel.run(600, std::chrono::seconds(30), [&] { return over(0) && over(1); });
    EXPECT_EQ(duel.session(0).phase(), Phase::desync) << duel.session(0).message();
    EXPECT_EQ(duel.session(1).phase(), Phase::desync) << duel.session(1).message();
    // The messages are joined because it is enough that one of the sides names the tick.
    EXPECT_NE((duel.session(0).message() + duel.session(1).message()).find("tick 120"),
              std::string::npos);
    // Ticks 0 to 120 are 121, and one second more at 60 gives the upper bound.
    for (int i = 0; i < 2; ++i) EXPECT_LE(duel.log(i).ticks.size(), 121u + 60u);
}

}  // namespace
}  // namespace rymd::net
