#pragma once

#include <cstddef>
#include <utility>

#include "platform/common/Recording.h"

namespace rymd {

// Keys played from a script or a recording: a key of tick T joins the game's key queue when
// tick T begins, in the order the file gives them, the same in every front end.
class KeySchedule {
  public:
    explicit KeySchedule(KeyScript keys) : keys_(std::move(keys)) {}

    // Played over and over, for as long as anyone likes: the keys start again the tick after
    // the last one, and the schedule is never done.
    static KeySchedule repeating(KeyScript keys) {
        KeySchedule schedule(std::move(keys));
        schedule.lap_ = schedule.keys_.empty() ? 1 : schedule.keys_.back().tick + 1;
        return schedule;
    }

    // Hands `join` every key due by the start of `tick` that has not joined yet.
    template <typename Join>
    void admit(std::int64_t tick, Join&& join) {
        while (next_ < keys_.size() && keys_[next_].tick + lapStart_ <= tick) {
            join(keys_[next_++].key);
            if (lap_ != 0 && next_ == keys_.size()) {
                next_ = 0;
                lapStart_ += lap_;
            }
        }
    }

    bool done() const { return lap_ == 0 && next_ == keys_.size(); }

  private:
    KeyScript keys_;
    std::size_t next_ = 0;
    std::int64_t lap_ = 0;  // ticks a lap takes when repeating; 0 when played once
    std::int64_t lapStart_ = 0;
};

}  // namespace rymd
