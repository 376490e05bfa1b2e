/*
 * Drives a TickLedger by hand, with no screen or front end, to pin down which keys join at which
 * tick and how a run ends. Each ledger is started with begin, and endTick then closes one tick and
 * begins the next. A run's end comes out as a thrown RunOver, which endOf turns into a value to
 * compare, while Ledger's callback notes the keys that joined.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/GameState.h"
#include "pilot/ComputerPilots.h"
#include "platform/common/StateJson.h"
#include "platform/common/TickLedger.h"

namespace rymd {
namespace {

// A ledger and every key it let join, with its tick.
struct Ledger {
    // Declared before the ledger, so it exists before the callback can write to it and outlives
    // it. The callback holds this, so a Ledger must stay where it was built.
    std::vector<std::pair<std::int64_t, char>> joined;
    TickLedger ledger;

    explicit Ledger(KeyScript script, LedgerRules rules = {}, ComputerPilots* pilots = nullptr)
        : ledger(
              KeySchedule(std::move(script)), rules,
              [this](std::int64_t tick, char key) {
                  joined.push_back({tick, key});
              },
              pilots) {}

    // Empties the queue in polling order, which makes room for further pressed keys.
    std::string drain() {
        std::string keys;
        while (const auto key = ledger.pollKey()) keys += *key;
        return keys;
    }
};

// Runs `step` and says how the run ended there, if it did.
template <typename Step>
std::optional<RunEnd> endOf(Step&& step) {
    // Only RunOver is caught, so another exception still fails the test; an empty result means the
    // step returned normally.
    try {
        step();
    } catch (const RunOver& over) {
        return over.end;
    }
    return std::nullopt;
}

// The limit is the first tick not played: lastTick(2) plays ticks 0 and 1.
LedgerRules lastTick(std::int64_t tick) {
    LedgerRules rules;
    rules.lastTick = tick;
    return rules;
}

TEST(TickLedger, AsATickBeginsAStopComesFirstThenTheLastTickThenTheScriptsKeys) {
    // Tick 0 is a tick like any other: as the limit, nothing joins and nothing happens.
    Ledger none({{0, 'a'}}, lastTick(0));
    EXPECT_EQ(endOf([&] { none.ledger.begin(); }), RunEnd::ticks);
    EXPECT_TRUE(none.joined.empty());
    EXPECT_EQ(none.ledger.tick(), 0);

    Ledger two({{0, 'a'}, {1, 'b'}, {2, 'c'}}, lastTick(2));
    two.ledger.begin();
    two.ledger.endTick();
    // This call moves on to tick 2 and throws before that tick's 'c' can join.
    EXPECT_EQ(endOf([&] { two.ledger.endTick(); }), RunEnd::ticks);
    EXPECT_EQ(two.joined, (std::vector<std::pair<std::int64_t, char>>{{0, 'a'}, {1, 'b'}}));
    EXPECT_EQ(two.ledger.tick(), 2);

    // The stop, the limit and a key all fall on tick 1, so the result shows which is looked at
    // first. stop itself throws nothing; it takes effect when the next tick begins.
    Ledger stopped({{1, 'b'}}, lastTick(1));
    stopped.ledger.begin();
    stopped.ledger.stop(RunEnd::closed);
    stopped.ledger.stop(RunEnd::dropped);  // the first reason stands
    EXPECT_EQ(endOf([&] { stopped.ledger.endTick(); }), RunEnd::closed);
    EXPECT_TRUE(stopped.joined.empty());
}

TEST(TickLedger, AScriptsKeysAllJoinWhilePressedKeysAreHeldToTheKeyboardBuffer) {
    LedgerRules rules;
    rules.keyboard = true;
    KeyScript crowd;
    // Twenty keys, 'a' to 't', are more than the 16 the buffer allows for pressed keys.
    for (int i = 0; i < 20; ++i) crowd.push_back({0, static_cast<char>('a' + i)});
    Ledger l(crowd, rules);
    l.ledger.begin();
    EXPECT_FALSE(l.ledger.press('z'));  // the buffer is full, though the script filled it
    EXPECT_EQ(l.drain(), "abcdefghijklmnopqrst");

    int joined = 0;
    // The queue is empty again, so 16 of these 20 presses get in and 4 are refused: 20 from the
    // script and 16 pressed make 36 joined.
    for (int i = 0; i < 20; ++i) joined += l.ledger.press('1') ? 1 : 0;
    EXPECT_EQ(joined, 16);
    EXPECT_EQ(l.ledger.keysJoined(), 36);
    // A key pressed during tick 0 is first polled in tick 1: it joins as tick 1.
    EXPECT_EQ(l.joined.back(), (std::pair<std::int64_t, char>{1, '1'}));
}

TEST(TickLedger, AWaitEndsTheRunOnlyWhereNoKeyCanEverEndIt) {
    const struct {
        const char* what;
        bool keyboard;
        KeyScript script;
        bool ends;
    } cases[] = {
        {"a replay with no key left", false, {}, true},
        {"a replay with a key still to come", false, {{5, 'x'}}, false},
        {"a replay with a key in the queue", false, {{0, 'x'}}, false},
        {"people at the keyboard", true, {}, false},
    };
    for (const auto& c : cases) {
        LedgerRules rules;
        rules.keyboard = c.keyboard;
        Ledger l(c.script, rules);
        // Moves the keys of tick 0 into the queue, so the third case waits with a key queued and
        // the second with one still in the script.
        l.ledger.begin();
        EXPECT_EQ(endOf([&] { l.ledger.waitEnds(); }),
                  c.ends ? std::optional<RunEnd>(RunEnd::waiting) : std::nullopt)
            << c.what;
    }
    // A demonstration's pilots close every wait themselves.
    GameState game;
    ComputerPlay both;
    both.seats = {Level::normal, Level::normal};
    ComputerPilots pilots(game, both, defaultClock, defaultFps);
    // The script is empty and the rules are the defaults; the pilots alone keep the wait from
    // ending the run.
    Ledger shown({}, {}, &pilots);
    shown.ledger.begin();
    EXPECT_EQ(endOf([&] { shown.ledger.waitEnds(); }), std::nullopt);
}

TEST(TickLedger, TheFrameLimitEndsTheRunRightBeforeTheNextFrame) {
    LedgerRules rules;
    rules.lastFrame = 2;
    Ledger l({}, rules);
    l.ledger.begin();
    l.ledger.beginFrame();
    l.ledger.beginFrame();
    // The third frame is refused before it is counted, so the count stays at 2.
    EXPECT_EQ(endOf([&] { l.ledger.beginFrame(); }), RunEnd::frames);
    EXPECT_EQ(l.ledger.frames(), 2);
}

TEST(RunEnd, IsWrittenAsTheEndStateAlwaysSaidIt) {
    const struct {
        RunEnd end;
        const char* text;
        std::int64_t firstNotPlayed;  // of a run that ended in tick 10
    } cases[] = {
        {RunEnd::terminated, "terminated", 11}, {RunEnd::frames, "frames", 11},
        {RunEnd::waiting, "waiting", 11},       {RunEnd::ticks, "ticks", 10},
        {RunEnd::closed, "closed", 10},         {RunEnd::stopped, "closed", 10},
        {RunEnd::dropped, "closed", 10},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(runEndText(c.end), c.text);
        // A run that is terminated, out of frames or stuck in a wait breaks off inside tick 10, so
        // 11 is the first tick not played. The other ends come as tick 10 would begin, so 10
        // itself was not played.
        EXPECT_EQ(firstTickNotPlayed({c.end, 0, 10}), c.firstNotPlayed) << c.text;
    }
}

}  // namespace
}  // namespace rymd
