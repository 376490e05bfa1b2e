#include "platform/headless/HeadlessPlatform.h"

#include <cmath>

namespace rymd {

HeadlessPlatform::HeadlessPlatform(KeyScript script, HeadlessLimits limits)
    : script_(std::move(script)), limits_(limits) {
    admitKeys();  // the keys of tick 0 are waiting when the program starts
}

void HeadlessPlatform::admitKeys() {
    while (nextKey_ < script_.size() && script_[nextKey_].tick <= tick_) {
        queue_.push_back(script_[nextKey_].key);
        ++nextKey_;
    }
}

std::optional<char> HeadlessPlatform::pollKey() {
    if (queue_.empty()) return std::nullopt;
    const char key = queue_.front();
    queue_.pop_front();
    return key;
}

double HeadlessPlatform::secondsSinceMidnight() {
    const double seconds = limits_.clock + static_cast<double>(tick_) / limits_.fps;
    return std::fmod(seconds, 86400.0);
}

void HeadlessPlatform::beginFrame() {
    if (limits_.frames && frames_ >= *limits_.frames) throw RunEnded{"frames"};
    ++frames_;
}

void HeadlessPlatform::endTick() {
    ++tick_;
    if (tick_ >= limits_.ticks) throw RunEnded{"ticks"};
    admitKeys();
}

void HeadlessPlatform::showFrame(const Framebuffer& /*picture*/) {
    endTick();
}

void HeadlessPlatform::waitTick(const Framebuffer& /*picture*/) {
    if (queue_.empty() && nextKey_ == script_.size()) throw RunEnded{"waiting"};
    endTick();
}

}  // namespace rymd
