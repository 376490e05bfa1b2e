/*
 * Plays two lockstep sessions against each other over real UDP sockets on the loopback address,
 * each session paired with one transport by index. Bytes that arrive at a transport go into its
 * session, the session's outgoing packets leave through the same transport, and the ticks it
 * admits are logged for a comparison at the end. A third transport joins once the game is under
 * way and has to be counted as refused. A second, short test pins the error for a host address
 * that is none.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/EnetTransport.h"
#include "net/LockstepSession.h"
#include "support/SimulatedDuel.h"

namespace rymd::net {
namespace {

// The added second is part of the result, so the loop's limit of 20 seconds is reached after 19
// seconds of real time.
Micros sinceStart(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start) +
           Micros{1'000'000};
}

// Two sessions over real UDP on this machine: they connect, play unpaced and admit the same
// keys; a third side that tries to join the game in progress is turned away. Bounded in
// rounds and in time, whatever happens.
TEST(NetEnet, TwoSessionsPlayOverLoopbackAndAThirdIsTurnedAway) {
    constexpr std::int64_t ticks = 300;
    // Port 0 lets the system pick a free port; the two joining sides read the picked one back from
    // port().
    auto host = EnetTransport::host(0, "127.0.0.1");
    ASSERT_NE(host->port(), 0);
    auto guest = EnetTransport::join("127.0.0.1", host->port());
    EnetTransport* links[2] = {host.get(), guest.get()};

    SessionConfig a;
    a.programVersion = "0.1.0";
    a.seat = 1;
    a.fps = 60;
    a.inputDelay = 2;
    a.session = 0x1234;
    SessionConfig b = a;
    b.seat = 2;
    // The guest names no pace of its own and takes the host's 60.
    b.fps = 0;
    b.session = 0x5678;
    LockstepSession sessions[2] = {LockstepSession(a), LockstepSession(b)};
    const auto presses =
        std::vector{testing::randomPresses(1, ticks, 3), testing::randomPresses(2, ticks, 4)};
    std::vector<TickKeys> logs[2];

    std::unique_ptr<EnetTransport> intruder;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 100'000 && sinceStart(start) < std::chrono::seconds(20); ++round) {
        for (int i = 0; i < 2; ++i) {
            links[i]->service(std::chrono::milliseconds(1));
            while (auto bytes = links[i]->receive()) sessions[i].receive(*bytes, sinceStart(start));
            for (const auto& bytes : sessions[i].outgoing(sinceStart(start))) links[i]->send(bytes);
            // A side that has all its ticks plays no further but goes on servicing and sending,
            // because the other side may still lack its last keys.
            if (logs[i].size() >= ticks) continue;
            if (auto keys = sessions[i].beginTick(sinceStart(start))) {
                logs[i].push_back(*keys);
                // Keys are pressed after their tick has begun; with an input delay of 2, a press
                // made at tick 5 joins tick 7.
                if (auto it = presses[i].find(keys->tick); it != presses[i].end())
                    for (char key : it->second) sessions[i].press(key);
            }
        }
        if (!intruder && logs[0].size() > 10)
            intruder = EnetTransport::join("127.0.0.1", host->port());
        if (intruder) intruder->service(std::chrono::milliseconds(0));
        if (logs[0].size() >= ticks && logs[1].size() >= ticks && host->counts().refusedPeers > 0)
            break;
    }
    ASSERT_EQ(logs[0].size(), static_cast<std::size_t>(ticks));
    ASSERT_EQ(logs[1].size(), static_cast<std::size_t>(ticks));
    std::size_t keys = 0;
    for (std::int64_t t = 0; t < ticks; ++t) {
        ASSERT_EQ(logs[0][t].inOrder(), logs[1][t].inOrder()) << "tick " << t;
        keys += logs[0][t].inOrder().size();
    }
    EXPECT_GT(keys, 50u);
    EXPECT_EQ(host->counts().refusedPeers, 1u);
    EXPECT_TRUE(host->connected());
    EXPECT_TRUE(guest->connected());
    for (const auto& s : sessions) {
        EXPECT_EQ(s.phase(), Phase::playing) << s.message();
        // Stale packets are taken out of the sum; a drop of any other kind fails the test.
        EXPECT_EQ(s.drops().total() - s.drops().stale, 0u);
    }
}

TEST(NetEnet, AnAddressThatIsNoneIsAClearError) {
    EXPECT_THROW(EnetTransport::host(0, "not-an-address"), NetError);
}

}  // namespace
}  // namespace rymd::net
