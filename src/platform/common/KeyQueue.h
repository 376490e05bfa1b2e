#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <optional>

namespace rymd {

// The keys waiting for the game. Keys a person presses are held to a limit, like a PC
// keyboard buffer: a few keys ahead at most, and a key pressed while it is full is simply lost,
// so a held key cannot pile up seconds of repeats that the ships would go on obeying after it
// is let go. Keys a script or a recording names all join, however many share a tick: the file
// says they reached the game.
class KeyQueue {
  public:
    static constexpr std::size_t typedLimit = 16;
    static constexpr std::size_t noLimit = std::numeric_limits<std::size_t>::max();

    explicit KeyQueue(std::size_t limit = typedLimit) : limit_(limit) {}

    // A pressed key. False, and the key is dropped, when the queue holds `limit` keys.
    bool push(char key) {
        if (keys_.size() >= limit_) return false;
        keys_.push_back(key);
        return true;
    }
    // A scripted key: it always joins.
    void pushScripted(char key) { keys_.push_back(key); }
    // Polled at every player step: kept where the caller can see it.
    std::optional<char> pop() {
        if (keys_.empty()) return std::nullopt;
        const char key = keys_.front();
        keys_.pop_front();
        return key;
    }

    std::size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }

  private:
    std::deque<char> keys_;
    std::size_t limit_;
};

}  // namespace rymd
