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

    // Hands `join` every key due by the start of `tick` that has not joined yet.
    template <typename Join>
    void admit(std::int64_t tick, Join&& join) {
        while (next_ < keys_.size() && keys_[next_].tick <= tick) join(keys_[next_++].key);
    }

    bool done() const { return next_ == keys_.size(); }

  private:
    KeyScript keys_;
    std::size_t next_ = 0;
};

}  // namespace rymd
