#pragma once

#include <cstdint>

namespace rymd {

// The pace of a real front end's ticks, on any counter that only grows (counts of `frequency`
// a second). Each tick has an absolute deadline one period after the last, so the pace never
// drifts and never follows the display's refresh. Plain arithmetic, no clock of its own: the
// front end reads its counter, waits, and tells the pacer when each tick ended.
class TickPacer {
  public:
    enum class TickEnd {
        onTime,     // at the deadline or less than a period past it: the next is a period on
        early,      // before the deadline, woken by a key in a wait for the space bar
        restarted,  // a whole period or more past it: the lost time is let go
    };

    TickPacer(std::uint64_t frequency, int fps, std::uint64_t now);

    std::uint64_t deadline() const { return deadline_; }
    std::uint64_t period() const { return period_; }

    // The tick ended at `now`; sets the next deadline. A tick ended early starts the pace anew
    // from that moment: keeping the old deadline and adding a period would push it further
    // ahead with every early key, and play would stand still for as long as the keys ran ahead.
    // A tick a whole period late starts anew too: racing through frames to make up lost time
    // would only show the players a fast-forward.
    TickEnd endTick(std::uint64_t now);

  private:
    std::uint64_t period_;
    std::uint64_t deadline_;
};

}  // namespace rymd
