#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "machine/RunEnd.h"
#include "pilot/ComputerPilots.h"
#include "platform/common/KeyQueue.h"
#include "platform/common/KeySchedule.h"
#include "platform/common/TickClock.h"
#include "platform/common/TickGate.h"

namespace rymd {

// What a run may count on, settled before it starts.
struct LedgerRules {
    int fps = defaultFps;
    double clock = defaultClock;            // seconds since midnight at tick 0
    std::optional<std::int64_t> lastTick;   // the run ends as this tick begins: "ticks"
    std::optional<std::int64_t> lastFrame;  // the run ends right before frame lastFrame + 1
    // Someone at a keyboard (or a pad, or a touch screen) may add keys at any moment: no wait
    // ever runs out of keys, and what is pressed is held to the keyboard buffer's limit.
    // Without one (headless, a replay, a still picture on the page) the script is all there
    // is: every key counts, and a wait for the space bar that no key is left to end is where
    // the run stops.
    bool keyboard = false;
    // A game across two machines: every key joins through the gate (see TickGate), in
    // the order it gives, and what this side presses (a person, the script, the pilots) goes
    // to it instead. The queue holds them to the keyboard buffer's limit on both sides alike.
    TickGate* gate = nullptr;
};

// The one account of a run's ticks, kept the same way by every front end: the tick in
// progress, the frames played, the key queue and the keys that join it from a script, the
// computer's pilots and a keyboard, and where the run ends. A front end only waits and shows;
// it tells the ledger when a tick ends and hands it the keys people press, and the ledger
// decides, in one order, what joins the game and when the run is over.
//
// As tick T begins: the run ends if a front end asked it to stop, then if T is the last tick;
// then the script's keys of tick T join, then the pilots' keys. A key pressed during tick T
// joins as tick T + 1 (that is when the game first polls it). With a gate, the ends are checked
// first, then the gate's keys of tick T join, and the script's and the pilots' keys of tick T
// are pressed as a person's are.
class TickLedger {
  public:
    // Every key that joins the queue, with the tick it joins in: a recording, the page's
    // recording, a test's hooks.
    using KeyJoined = std::function<void(std::int64_t tick, char key)>;

    TickLedger(KeySchedule script, const LedgerRules& rules, KeyJoined keyJoined = {},
               ComputerPilots* pilots = nullptr);

    // Tick 0 begins, before the game does anything: the run may end at once, else the keys
    // of tick 0 join. Throws RunOver.
    void begin();

    std::optional<char> pollKey() { return queue_.pop(); }
    double secondsSinceMidnight() const { return clockAt(rules_.clock, rules_.fps, tick_); }

    // A frame of play is about to be drawn; throws RunOver at the frame limit.
    void beginFrame() {
        if (rules_.lastFrame && frames_ >= *rules_.lastFrame) throw RunOver{RunEnd::frames};
        ++frames_;
        frameBegun_ = true;
    }
    // A wait for the space bar is about to end the tick in progress: without a keyboard, a
    // wait that no key is left to end ends the run there ("waiting"), and that tick does not
    // end. Throws RunOver.
    void waitEnds() const;
    // The tick in progress ended; the next one begins. Throws RunOver where the run ends.
    void endTick();

    // A key a person pressed during this tick. False when it does not join: the queue is full.
    bool press(char key);
    // The run ends as the next tick begins (the first reason given stands).
    void stop(RunEnd end);
    bool stopping() const { return stop_.has_value(); }

    std::int64_t tick() const { return tick_; }
    std::int64_t frames() const { return frames_; }  // frames of play begun, renderFrame calls
    std::int64_t keysJoined() const { return keysJoined_; }

  private:
    bool join(char key, std::int64_t tick, bool scripted);
    // A key of the script or the pilots as tick T begins: it joins, or goes to the gate.
    void ownKey(char key, bool scripted);
    // The ends checked and the script's keys admitted as a tick begins.
    void tickBegins();

    LedgerRules rules_;
    KeySchedule script_;
    KeyQueue queue_;
    KeyJoined keyJoined_;
    ComputerPilots* pilots_;
    std::optional<RunEnd> stop_;
    bool frameBegun_ = false;  // the tick in progress draws a frame of play
    std::int64_t tick_ = 0;
    std::int64_t frames_ = 0;
    std::int64_t keysJoined_ = 0;
};

}  // namespace rymd
