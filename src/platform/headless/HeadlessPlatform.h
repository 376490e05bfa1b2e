#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/headless/KeyScript.h"

namespace rymd {

// Thrown by the headless front end when its run is over: between two frames, at the start
// of a tick, or in a wait for the space bar that no key will ever end.
struct RunEnded {
    std::string reason;  // "frames", "ticks" or "waiting"
};

struct HeadlessLimits {
    std::optional<std::int64_t> frames;  // stop right before frame frames + 1
    std::int64_t ticks = 10'000'000;     // stop as this tick begins
    int fps = 60;
    double clock = 43200;  // seconds since midnight at tick 0
};

// A machine with no screen and no keyboard: keys come from a script at the ticks it names,
// time is a tick counter, and the picture stays in memory. Every run repeats exactly.
class HeadlessPlatform final : public Platform {
  public:
    HeadlessPlatform(KeyScript script, HeadlessLimits limits);

    std::optional<char> pollKey() override;
    double secondsSinceMidnight() override;
    void beginFrame() override;
    void showFrame(const Framebuffer& picture) override;
    void waitTick(const Framebuffer& picture) override;

    std::int64_t tick() const { return tick_; }
    std::int64_t frames() const { return frames_; }

  private:
    void endTick();
    void admitKeys();

    KeyScript script_;
    std::size_t nextKey_ = 0;
    std::deque<char> queue_;
    HeadlessLimits limits_;
    std::int64_t tick_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace rymd
