#pragma once

#include <cstdint>
#include <deque>
#include <utility>

#include "platform/Platform.h"
#include "platform/common/TickClock.h"
#include "platform/common/Recording.h"

namespace rymd::bench {

// A machine for measuring: keys join the queue at the ticks a recorded key script names, as
// in the headless front end, but the recording starts over when it runs out and nothing ever
// ends the run. A benchmark can therefore play frames for as long as it likes.
class ReplayPlatform final : public Platform {
  public:
    explicit ReplayPlatform(KeyScript keys)
        : keys_(std::move(keys)), lap_(keys_.empty() ? 1 : keys_.back().tick + 1) {
        admitKeys();
    }

    std::optional<char> pollKey() override {
        if (queue_.empty()) return std::nullopt;
        const char key = queue_.front();
        queue_.pop_front();
        return key;
    }

    double secondsSinceMidnight() override {
        return clockAt(defaultClock, defaultFps, tick_);
    }

    void showFrame(const Framebuffer& /*picture*/) override { endTick(); }
    void waitTick(const Framebuffer& /*picture*/) override { endTick(); }

  private:
    void endTick() {
        ++tick_;
        admitKeys();
    }

    void admitKeys() {
        while (!keys_.empty() && keys_[next_].tick + lapStart_ <= tick_) {
            queue_.push_back(keys_[next_].key);
            if (++next_ == keys_.size()) {
                next_ = 0;
                lapStart_ += lap_;
            }
        }
    }

    KeyScript keys_;
    std::int64_t lap_;
    std::int64_t lapStart_ = 0;
    std::size_t next_ = 0;
    std::deque<char> queue_;
    std::int64_t tick_ = 0;
};

}  // namespace rymd::bench
