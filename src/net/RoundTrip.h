#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace rymd::net {

using Micros = std::chrono::microseconds;

// The round trip to the other side, smoothed as TCP smooths it: a mean and a mean deviation,
// each sample weighing an eighth and a quarter.
class RoundTrip {
  public:
    void sample(Micros rtt);
    std::optional<Micros> mean() const { return samples_ ? std::optional(mean_) : std::nullopt; }
    Micros deviation() const { return deviation_; }
    int samples() const { return samples_; }

  private:
    Micros mean_{0};
    Micros deviation_{0};
    int samples_ = 0;
};

inline constexpr int minInputDelay = 1;  // a key pressed in a tick joins the next, as offline
inline constexpr int maxInputDelay = 30;

// The input delay in ticks that lets a side's keys reach the other side before the tick they
// join begins: half a round trip and its deviation, plus the tick in which the key was
// pressed, at `fps` ticks a second.
int inputDelayFor(const RoundTrip& roundTrip, int fps);

}  // namespace rymd::net
