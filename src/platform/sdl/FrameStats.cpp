/*
 * Sorts frame intervals into a fixed histogram while keeping a running count, sum and maximum, and
 * counts late ticks apart from them. Percentiles are read back by walking the bins, so they are
 * accurate to one bin width. The summary line draws on all of these.
 */
#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rymd {

void FrameStats::recordInterval(double seconds) {
    seconds = std::max(seconds, 0.0);
    const double bin = std::floor(seconds / binSeconds);
    // Compared as a double before the cast, so an interval too long for an int still lands in the
    // last bin: 0.6 s gives 12000 and goes to 9999.
    const int index = bin >= bins - 1 ? bins - 1 : static_cast<int>(bin);
    ++histogram_[static_cast<std::size_t>(index)];
    ++count_;
    sum_ += seconds;
    longest_ = std::max(longest_, seconds);
}

void FrameStats::recordLate(bool restarted) {
    ++late_;
    if (restarted) ++restarts_;
}

double FrameStats::percentileSeconds(double p) const {
    if (count_ == 0) return 0.0;
    // The rank of the sample at or below which p percent of all samples lie.
    const double wanted =
        std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(count_));
    // At least 1, or p = 0 would stop at bin 0 even when that is empty. For 250 samples, p = 99
    // gives 247.5, so rank 248.
    const std::int64_t rank = std::max<std::int64_t>(1, static_cast<std::int64_t>(wanted));
    std::int64_t seen = 0;
    for (int i = 0; i < bins; ++i) {
        seen += histogram_[static_cast<std::size_t>(i)];
        if (seen < rank) continue;
        // The last bin holds everything longer and has no upper edge but the longest.
        return i == bins - 1 ? longest_ : std::min((i + 1) * binSeconds, longest_);
    }
    return longest_;
}

std::string FrameStats::summary(std::int64_t frames) const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "rymdduell: %lld frames, frame interval mean %.3f ms, 99th percentile %.2f ms, "
                  "longest %.2f ms; %lld ticks late (%lld restarted)",
                  static_cast<long long>(frames), meanSeconds() * 1e3, percentileSeconds(99) * 1e3,
                  longestSeconds() * 1e3, static_cast<long long>(late_),
                  static_cast<long long>(restarts_));
    if (presentedThrough_.empty()) return line;
    return std::string(line) + "; presented through " + presentedThrough_;
}

}  // namespace rymd
