#include "platform/headless/HeadlessPlatform.h"

#include <utility>

namespace rymd {

HeadlessPlatform::HeadlessPlatform(KeyScript script, HeadlessLimits limits, HeadlessHooks hooks,
                                   ComputerPilots* computer)
    : script_(std::move(script)), limits_(limits), hooks_(std::move(hooks)), computer_(computer) {
    admitKeys();  // the keys of tick 0 are waiting when the program starts
}

void HeadlessPlatform::admitKeys() {
    script_.admit(tick_, [this](char key) { join(key); });
}

void HeadlessPlatform::join(char key) {
    queue_.push_back(key);
    if (hooks_.keyJoined) hooks_.keyJoined(tick_, key);
}

std::optional<char> HeadlessPlatform::pollKey() {
    if (queue_.empty()) return std::nullopt;
    const char key = queue_.front();
    queue_.pop_front();
    stillWaiting_ = false;  // a key may end the wait, and whatever follows may draw
    return key;
}

double HeadlessPlatform::secondsSinceMidnight() {
    return clockAt(limits_.clock, limits_.fps, tick_);
}

void HeadlessPlatform::beginFrame() {
    if (limits_.frames && frames_ >= *limits_.frames) throw RunEnded{"frames"};
    ++frames_;
    frameBegun_ = true;
    stillWaiting_ = false;
}

void HeadlessPlatform::endTick(const Framebuffer& picture, bool waitWentOn) {
    if (waitWentOn && hooks_.waitWentOn) {
        hooks_.waitWentOn(tick_, picture);
    } else if (hooks_.tickEnded) {
        hooks_.tickEnded(tick_, picture);
    }
    ++tick_;
    if (tick_ >= limits_.ticks) throw RunEnded{"ticks"};
    admitKeys();
    const bool frameEnded = std::exchange(frameBegun_, false);
    if (computer_) {
        for (const char key : computer_->tickBegins(frameEnded)) join(key);
    }
}

void HeadlessPlatform::showFrame(const Framebuffer& picture) {
    stillWaiting_ = false;
    endTick(picture);
}

void HeadlessPlatform::cue(SoundCue cue) {
    stillWaiting_ = false;
    if (hooks_.cued) hooks_.cued(tick_, cue);
}

void HeadlessPlatform::waitTick(const Framebuffer& picture) {
    // A demonstration's pilots close every wait themselves, so one never runs out of keys.
    const bool closedForUs = computer_ && computer_->closesWaits();
    if (queue_.empty() && script_.done() && !closedForUs) throw RunEnded{"waiting"};
    endTick(picture, std::exchange(stillWaiting_, true));
}

}  // namespace rymd
