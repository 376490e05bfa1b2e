#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace rymd {

// Frame timing figures for --stats, gathered for as long as a game lasts without growing:
// intervals go into a fixed histogram of 50 microsecond bins, so an evening's play costs the
// same memory as a minute and recording a frame never allocates.
class FrameStats {
  public:
    static constexpr double binSeconds = 50e-6;
    static constexpr int bins = 10'000;  // up to half a second; longer ones share the last bin

    // The time from one shown frame to the next.
    void recordInterval(double seconds);
    // A tick that reached its deadline too late; restarted when it was a whole tick behind.
    void recordLate(bool restarted);

    std::int64_t intervals() const { return count_; }
    double meanSeconds() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }
    // The upper edge of the bin the p-th percentile falls in (p from 0 to 100), at most the
    // longest interval, so the figure never claims worse than was seen.
    double percentileSeconds(double p) const;
    double longestSeconds() const { return longest_; }
    std::int64_t lateTicks() const { return late_; }
    std::int64_t restarts() const { return restarts_; }

    // How the frames reached the screen ("the window surface"), said at the end of the line.
    void setPresentedThrough(std::string way) { presentedThrough_ = std::move(way); }

    // One line for the player: frames shown and the figures above, in milliseconds.
    std::string summary(std::int64_t frames) const;

  private:
    std::array<std::uint32_t, bins> histogram_{};
    std::int64_t count_ = 0;
    double sum_ = 0;
    double longest_ = 0;
    std::int64_t late_ = 0;
    std::int64_t restarts_ = 0;
    std::string presentedThrough_;
};

}  // namespace rymd
