/*
 * Compares each reading of a pad with the state kept from the one before and gives keys only for
 * what changed, steering and triggers each having a higher limit to start than to stop.
 */
#include "platform/common/PadKeys.h"

#include <cmath>

namespace rymd {
namespace {

bool pulled(double value, bool wasPulled) {
    return value > (wasPulled ? PadKeys::triggerRelease : PadKeys::triggerPull);
}

}  // namespace

PadKeys::Steer PadKeys::steerOf(const PadControls& now) const {
    // The d-pad, when pressed, says it outright; both ways at once is no way.
    if (now.padLeft != now.padRight) return now.padLeft ? Steer::anticlockwise : Steer::clockwise;
    if (now.padLeft && now.padRight) return Steer::straight;
    const double x = std::isfinite(now.stickX) ? now.stickX : 0.0;
    const Steer side = x < 0 ? Steer::anticlockwise : Steer::clockwise;
    // The lower limit holds only for the side already steered to: from straight, 0.4 stays
    // straight, but after a clockwise turn it keeps turning, and a swing to -0.4 gives straight.
    const double reach = side == steer_ ? stickRelease : stickTurn;
    return std::fabs(x) > reach ? side : Steer::straight;
}

std::string PadKeys::change(const PadControls& now) {
    // Anticlockwise, clockwise, straight, fire.
    const char* const keys = player_ == 2 ? "7980" : "1324";
    std::string made;
    const Steer steer = steerOf(now);
    if (steer != steer_) {
        steer_ = steer;
        made += keys[steer == Steer::anticlockwise ? 0 : steer == Steer::clockwise ? 1 : 2];
    }
    leftPulled_ = pulled(now.leftTrigger, leftPulled_);
    rightPulled_ = pulled(now.rightTrigger, rightPulled_);
    const bool firing = now.south || leftPulled_ || rightPulled_;
    // South and both triggers count as one button: pressing a second while the first is held adds
    // no key.
    if (firing && !firing_) made += keys[3];
    firing_ = firing;
    if (now.start && !start_) made += ' ';
    start_ = now.start;
    return made;
}

}  // namespace rymd
