#include "net/RoundTrip.h"

#include <algorithm>
#include <cstdlib>

namespace rymd::net {

void RoundTrip::sample(Micros rtt) {
    if (rtt < Micros{0}) return;
    if (samples_ == 0) {
        // One sample says nothing of the jitter yet: assume a little, and let the samples to
        // come show more, rather than start the game with a delay it soon gives back.
        mean_ = rtt;
        deviation_ = rtt / 8;
    } else {
        const Micros error = rtt - mean_;
        mean_ += error / 8;
        deviation_ += (Micros{std::abs(error.count())} - deviation_) / 4;
    }
    if (samples_ < 1'000'000) ++samples_;
}

int inputDelayFor(const RoundTrip& roundTrip, int fps) {
    // Before any sample: a tenth of a second, which covers most links between two homes.
    const auto mean = roundTrip.mean();
    const std::int64_t ahead = mean ? (mean->count() / 2 + roundTrip.deviation().count()) : 100'000;
    const std::int64_t tick = 1'000'000 / std::max(fps, 1);
    const std::int64_t ticks = (ahead + tick - 1) / tick + 1;
    return static_cast<int>(std::clamp<std::int64_t>(ticks, minInputDelay, maxInputDelay));
}

}  // namespace rymd::net
