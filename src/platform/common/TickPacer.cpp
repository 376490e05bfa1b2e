/*
 * Keeps a single deadline, which each endTick moves one period on from itself or from now.
 */
#include "platform/common/TickPacer.h"

#include <algorithm>

namespace rymd {

TickPacer::TickPacer(std::uint64_t frequency, int fps, std::uint64_t now)
    : period_(std::max<std::uint64_t>(1, frequency / static_cast<std::uint64_t>(std::max(fps, 1)))),
      deadline_(now + period_) {}

TickPacer::TickEnd TickPacer::endTick(std::uint64_t now) {
    if (now < deadline_) {
        deadline_ = now + period_;
        return TickEnd::early;
    }
    // Cannot wrap after the check above: with period 100 and deadline 500, 599 is on time, 600
    // restarts.
    if (now - deadline_ >= period_) {
        deadline_ = now + period_;
        return TickEnd::restarted;
    }
    deadline_ += period_;
    return TickEnd::onTime;
}

}  // namespace rymd
