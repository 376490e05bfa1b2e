#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "machine/Platform.h"
#include "pilot/ComputerPilots.h"
#include "platform/common/TickClock.h"
#include "platform/common/TickLedger.h"

namespace rymd {

struct HeadlessLimits {
    std::optional<std::int64_t> frames;  // stop right before frame frames + 1
    std::int64_t ticks = 10'000'000;     // stop as this tick begins
    int fps = defaultFps;
    double clock = defaultClock;  // seconds since midnight at tick 0
};

// What a run shows to those who watch it: a recording, a clip, a test.
struct HeadlessHooks {
    // A key joined the game's key queue as this tick began.
    std::function<void(std::int64_t tick, char key)> keyJoined;
    // This tick ended with this picture on the screen.
    std::function<void(std::int64_t tick, const Framebuffer& picture)> tickEnded;
    // Where set, in place of tickEnded for a tick that went on with the wait for the space bar
    // the tick before it was in: the game only looked for a key meanwhile and got none, so the
    // picture is the one that tick ended with, and a hook may take it as such unread.
    std::function<void(std::int64_t tick, const Framebuffer& picture)> waitWentOn;
    // The game cued a sound in this tick.
    std::function<void(std::int64_t tick, SoundCue cue)> cued;
};

// A machine with no screen and no keyboard: keys come from a script at the ticks it names,
// time is a tick counter, and the picture stays in memory. Every run repeats exactly. The
// run ends (RunOver) where its ledger says: between two frames, as a tick begins, or in a wait
// for the space bar that no key will ever end.
class HeadlessPlatform final : public Platform {
  public:
    // With `computer`, its keys join the queue after the script's as each tick begins.
    // With `gate`, the game is one side of a game across two machines (see TickGate).
    HeadlessPlatform(KeyScript script, HeadlessLimits limits, HeadlessHooks hooks = {},
                     ComputerPilots* computer = nullptr, TickGate* gate = nullptr);

    std::optional<char> pollKey() override;
    double secondsSinceMidnight() override { return ledger_.secondsSinceMidnight(); }
    void beginFrame() override {
        ledger_.beginFrame();
        stillWaiting_ = false;
    }
    void showFrame(const Framebuffer& picture) override;
    void waitTick(const Framebuffer& picture) override;
    void cue(SoundCue cue) override;

    TickLedger& ledger() { return ledger_; }
    std::int64_t tick() const { return ledger_.tick(); }
    std::int64_t frames() const { return ledger_.frames(); }

  private:
    // A tick ends, told to the hooks: waitWentOn says it only went on with a wait.
    void endTick(const Framebuffer& picture, bool waitWentOn);

    HeadlessHooks hooks_;
    TickLedger ledger_;
    bool stillWaiting_ = false;  // the last tick was a wait, and nothing but empty polls since
};

}  // namespace rymd
