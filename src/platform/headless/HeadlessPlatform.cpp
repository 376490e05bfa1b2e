#include "platform/headless/HeadlessPlatform.h"

namespace rymd {

HeadlessPlatform::HeadlessPlatform(KeyScript script, HeadlessLimits limits, HeadlessHooks hooks)
    : script_(std::move(script)), limits_(limits), hooks_(std::move(hooks)) {
    admitKeys();  // the keys of tick 0 are waiting when the program starts
}

void HeadlessPlatform::admitKeys() {
    script_.admit(tick_, [this](char key) {
        queue_.push_back(key);
        if (hooks_.keyJoined) hooks_.keyJoined(tick_, key);
    });
}

std::optional<char> HeadlessPlatform::pollKey() {
    if (queue_.empty()) return std::nullopt;
    const char key = queue_.front();
    queue_.pop_front();
    return key;
}

double HeadlessPlatform::secondsSinceMidnight() {
    return clockAt(limits_.clock, limits_.fps, tick_);
}

void HeadlessPlatform::beginFrame() {
    if (limits_.frames && frames_ >= *limits_.frames) throw RunEnded{"frames"};
    ++frames_;
}

void HeadlessPlatform::endTick(const Framebuffer& picture) {
    if (hooks_.tickEnded) hooks_.tickEnded(tick_, picture);
    ++tick_;
    if (tick_ >= limits_.ticks) throw RunEnded{"ticks"};
    admitKeys();
}

void HeadlessPlatform::showFrame(const Framebuffer& picture) {
    endTick(picture);
}

void HeadlessPlatform::waitTick(const Framebuffer& picture) {
    if (queue_.empty() && script_.done()) throw RunEnded{"waiting"};
    endTick(picture);
}

}  // namespace rymd
