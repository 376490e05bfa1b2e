#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/Link.h"
#include "platform/common/LockstepGate.h"
#include "platform/common/TickLedger.h"

namespace rymd {
namespace {

using Joined = std::vector<std::pair<std::int64_t, char>>;

// A gate that knows every tick's keys at once and keeps what it was handed.
struct FakeGate final : TickGate {
    std::map<std::int64_t, std::string> keys;
    std::vector<std::int64_t> asked;
    std::vector<std::pair<std::int64_t, std::int64_t>> ended;  // tick, frames
    std::string pressed;

    void watch(const GameState&, const Framebuffer&) override {}
    void tickEnded(std::int64_t tick, std::int64_t frames) override {
        ended.push_back({tick, frames});
    }
    std::string keysOf(std::int64_t tick) override {
        asked.push_back(tick);
        return keys[tick];
    }
    bool press(char key) override {
        pressed += key;
        return key != 'x';
    }
};

struct GatedLedger {
    FakeGate gate;
    Joined joined;
    TickLedger ledger;

    explicit GatedLedger(KeyScript script, std::optional<std::int64_t> last = std::nullopt)
        : ledger(KeySchedule(std::move(script)), rulesWith(gate, last),
                 [this](std::int64_t tick, char key) {
                     joined.push_back({tick, key});
                 }) {}

    static LedgerRules rulesWith(FakeGate& gate, std::optional<std::int64_t> last) {
        LedgerRules rules;
        rules.gate = &gate;
        rules.lastTick = last;
        return rules;
    }
};

TEST(TickGate, EveryKeyJoinsThroughTheGateAndWhatThisSidePressesGoesToIt) {
    GatedLedger g({{0, '1'}, {2, '4'}});
    g.gate.keys = {{0, " "}, {2, "17"}};
    g.ledger.begin();
    EXPECT_TRUE(g.ledger.press('2'));
    EXPECT_FALSE(g.ledger.press('x'));  // the gate's answer stands
    g.ledger.beginFrame();
    g.ledger.endTick();
    g.ledger.endTick();
    // The gate's keys, in its order, and nothing of the script's or the person's.
    EXPECT_EQ(g.joined, (Joined{{0, ' '}, {2, '1'}, {2, '7'}}));
    EXPECT_EQ(g.gate.pressed, "12x4");
    EXPECT_EQ(g.gate.asked, (std::vector<std::int64_t>{0, 1, 2}));
    // Each tick's end is told before the next tick's keys are asked for.
    EXPECT_EQ(g.gate.ended, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 1}}));
}

TEST(TickGate, TheEndsComeBeforeTheGateIsAskedAndNoWaitRunsOutOfKeys) {
    GatedLedger last({}, 1);
    last.ledger.begin();
    last.ledger.waitEnds();  // the other side may still press the space bar
    EXPECT_THROW(last.ledger.endTick(), RunOver);
    EXPECT_EQ(last.gate.asked, std::vector<std::int64_t>{0});

    GatedLedger stopped({});
    stopped.ledger.begin();
    stopped.ledger.stop(RunEnd::closed);
    EXPECT_THROW(stopped.ledger.endTick(), RunOver);
    EXPECT_EQ(stopped.gate.asked, std::vector<std::int64_t>{0});
}

TEST(TickGate, APeersFloodIsHeldToTheKeyboardBufferAndWhatIsDroppedIsNotRecorded) {
    GatedLedger g({});
    g.gate.keys[0] = std::string(40, '7');
    g.ledger.begin();
    EXPECT_EQ(g.joined.size(), static_cast<std::size_t>(KeyQueue::typedLimit));
}

// Two ends of a link in memory, safe across two threads.
struct MemoryWire {
    std::mutex mutex;
    std::deque<std::vector<std::uint8_t>> toward[2];
};

class MemoryLink final : public net::Link {
  public:
    MemoryLink(MemoryWire& wire, int side) : wire_(wire), side_(side) {}
    void send(std::span<const std::uint8_t> bytes) override {
        std::lock_guard lock(wire_.mutex);
        wire_.toward[1 - side_].emplace_back(bytes.begin(), bytes.end());
    }
    void service(std::chrono::milliseconds wait) override {
        if (wait.count() > 0) std::this_thread::sleep_for(std::chrono::microseconds{200});
    }
    std::optional<std::vector<std::uint8_t>> receive() override {
        std::lock_guard lock(wire_.mutex);
        auto& inbox = wire_.toward[side_];
        if (inbox.empty()) return std::nullopt;
        auto bytes = std::move(inbox.front());
        inbox.pop_front();
        return bytes;
    }
    bool disconnected() const override { return false; }

  private:
    MemoryWire& wire_;
    int side_;
};

net::SessionConfig sideConfig(int seat) {
    net::SessionConfig config;
    config.programVersion = "test";
    config.seat = seat;
    config.fps = seat == 1 ? 10 : 0;
    config.clock = 1000;
    config.inputDelay = 3;
    config.session = seat == 1 ? 0x1111 : 0x2222;
    config.giveUp = net::Micros{3'000'000};  // a test that goes wrong still ends soon
    return config;
}

struct Side {
    MemoryLink link;
    LockstepGate gate;
    GameState game;
    Framebuffer picture;
    Joined joined;
    std::optional<RunEnd> end;

    Side(MemoryWire& wire, int seat) : link(wire, seat - 1), gate(sideConfig(seat), link) {}

    // Plays `ticks` ticks, pressing the script's keys as their ticks begin.
    void play(KeyScript script, std::int64_t ticks) {
        if (!gate.connect(std::chrono::milliseconds{3000})) return;
        gate.watch(game, picture);
        LedgerRules rules;
        rules.gate = &gate;
        rules.lastTick = ticks;
        TickLedger ledger(KeySchedule(std::move(script)), rules,
                          [this](std::int64_t tick, char key) {
                              joined.push_back({tick, key});
                          });
        try {
            ledger.begin();
            for (;;) {
                while (ledger.pollKey()) {
                }
                ledger.endTick();
            }
        } catch (const RunOver& over) {
            end = over.end;
        }
        gate.leave();
    }
};

TEST(LockstepGate, TwoLedgersAdmitTheSameKeysAtTheSameTicksAndCatchADesync) {
    for (const bool desync : {false, true}) {
        SCOPED_TRACE(desync ? "desync" : "in step");
        MemoryWire wire;
        Side host(wire, 1);
        Side guest(wire, 2);
        if (desync) guest.picture.pixels[1234] = 5;  // one pixel apart
        std::thread other([&] { guest.play({{5, '7'}, {5, ' '}, {12, '0'}}, 40); });
        host.play({{5, '1'}, {30, 'q'}}, 40);
        other.join();

        if (!desync) {
            // Each side's key joins D = 3 ticks after its tick; ship 1's first in a tick.
            const Joined both = {{8, '1'}, {8, '7'}, {8, ' '}, {15, '0'}, {33, 'q'}};
            EXPECT_EQ(host.joined, both);
            EXPECT_EQ(guest.joined, both);
            // A side that reaches the last tick first leaves; the other may hear it first.
            EXPECT_TRUE(host.end == RunEnd::ticks || guest.end == RunEnd::ticks);
            EXPECT_TRUE(host.end == RunEnd::ticks || host.end == RunEnd::closed);
            EXPECT_TRUE(guest.end == RunEnd::ticks || guest.end == RunEnd::closed);
            EXPECT_EQ(host.gate.end().status, 0);
            EXPECT_EQ(guest.gate.end().status, 0);
            EXPECT_GE(host.gate.session().hashesCompared(), 3u);
        } else {
            // Hashed after tick 0 already: both stop at once, and say so.
            EXPECT_EQ(host.end, RunEnd::closed);
            EXPECT_EQ(guest.end, RunEnd::closed);
            EXPECT_EQ(host.gate.end().status, netDesyncStatus);
            EXPECT_EQ(guest.gate.end().status, netDesyncStatus);
            for (const Side* side : {&host, &guest}) {
                EXPECT_NE(side->gate.end().message.find("different ways"), std::string::npos)
                    << side->gate.end().message;
            }
        }
    }
}

}  // namespace
}  // namespace rymd
