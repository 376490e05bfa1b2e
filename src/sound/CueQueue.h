#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

#include "machine/SoundCue.h"

namespace rymd {

// Cues from the game's thread to the sound's, without a lock: one side only pushes, the other
// only pops, so neither ever waits for the other. A full queue drops the cue: a sound missed
// in a pile-up of more than this many within one buffer is better than a game that waits.
class CueQueue {
  public:
    static constexpr std::size_t capacity = 64;

    // The game's side.
    bool push(SoundCue cue) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = (tail + 1) % slots;
        if (next == head_.load(std::memory_order_acquire)) return false;
        cues_[tail] = cue;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // The sound's side.
    std::optional<SoundCue> pop() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
        const SoundCue cue = cues_[head];
        head_.store((head + 1) % slots, std::memory_order_release);
        return cue;
    }

  private:
    static constexpr std::size_t slots = capacity + 1;  // one always empty tells full from empty
    std::array<SoundCue, slots> cues_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

}  // namespace rymd
