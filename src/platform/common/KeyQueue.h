#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace rymd {

// The keys waiting for the game, like a PC keyboard buffer: a few keys ahead at most, and a
// key pressed while it is full is simply lost. A bounded queue keeps a held key from piling
// up seconds of repeats that the ships would go on obeying after it is let go.
class KeyQueue {
  public:
    static constexpr std::size_t capacity = 16;

    // False, and the key is dropped, when the queue is full.
    bool push(char key);
    std::optional<char> pop();

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    std::array<char, capacity> keys_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace rymd
