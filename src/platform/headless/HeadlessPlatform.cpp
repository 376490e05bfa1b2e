/*
 * Passes the game's polls, frames and waits to the ledger and tells the hooks of ticks as they
 * end; a wait sets stillWaiting_, and a key, a frame or a cue clears it.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <utility>

namespace rymd {
namespace {

LedgerRules rulesOf(const HeadlessLimits& limits, TickGate* gate) {
    LedgerRules rules;
    rules.gate = gate;
    rules.fps = limits.fps;
    rules.clock = limits.clock;
    rules.lastTick = limits.ticks;
    rules.lastFrame = limits.frames;
    return rules;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(KeyScript script, HeadlessLimits limits, HeadlessHooks hooks,
                                   ComputerPilots* computer, TickGate* gate)
    : hooks_(std::move(hooks)),
      ledger_(KeySchedule(std::move(script)), rulesOf(limits, gate), hooks_.keyJoined, computer) {}

std::optional<char> HeadlessPlatform::pollKey() {
    const std::optional<char> key = ledger_.pollKey();
    if (key) stillWaiting_ = false;  // a key may end the wait, and whatever follows may draw
    return key;
}

void HeadlessPlatform::endTick(const Framebuffer& picture, bool waitWentOn) {
    if (waitWentOn && hooks_.waitWentOn) {
        hooks_.waitWentOn(ledger_.tick(), picture);
    } else if (hooks_.tickEnded) {
        hooks_.tickEnded(ledger_.tick(), picture);
    }
    // Comes after the hooks, which need the number of the tick that ended: this advances it and
    // may throw RunOver.
    ledger_.endTick();
}

void HeadlessPlatform::showFrame(const Framebuffer& picture) {
    stillWaiting_ = false;
    endTick(picture, false);
}

void HeadlessPlatform::waitTick(const Framebuffer& picture) {
    // May throw RunOver, and then no hook hears of this tick, which never ended.
    ledger_.waitEnds();
    // The first tick of a wait passes false, the second true unless something cleared the flag
    // between.
    endTick(picture, std::exchange(stillWaiting_, true));
}

void HeadlessPlatform::cue(SoundCue cue) {
    stillWaiting_ = false;
    if (hooks_.cued) hooks_.cued(ledger_.tick(), cue);
}

}  // namespace rymd
