#include "platform/headless/HeadlessPlatform.h"

#include <utility>

namespace rymd {
namespace {

LedgerRules rulesOf(const HeadlessLimits& limits) {
    LedgerRules rules;
    rules.fps = limits.fps;
    rules.clock = limits.clock;
    rules.lastTick = limits.ticks;
    rules.lastFrame = limits.frames;
    return rules;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(KeyScript script, HeadlessLimits limits, HeadlessHooks hooks,
                                   ComputerPilots* computer)
    : hooks_(std::move(hooks)),
      ledger_(KeySchedule(std::move(script)), rulesOf(limits), hooks_.keyJoined, computer) {}

void HeadlessPlatform::showFrame(const Framebuffer& picture) {
    if (hooks_.tickEnded) hooks_.tickEnded(ledger_.tick(), picture);
    ledger_.endTick();
}

void HeadlessPlatform::waitTick(const Framebuffer& picture) {
    ledger_.waitEnds();
    showFrame(picture);
}

void HeadlessPlatform::cue(SoundCue cue) {
    if (hooks_.cued) hooks_.cued(ledger_.tick(), cue);
}

}  // namespace rymd
