#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace rymd::net {

static_assert(std::endian::native == std::endian::little,
              "the hash reads words as a little-endian machine does");

// A hash of a picture or a state, compared between two sides of a networked game at least
// once a second. It reads eight bytes a step (a byte at a time costs a third of a millisecond
// for one picture) and depends only on the bytes, little-endian on every machine this game is
// built for, so a native build and the browser's agree. Not for secrets: a desync check.
inline std::uint64_t hashWords(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0) {
    constexpr std::uint64_t odd = 0x9e3779b97f4a7c15ull;
    // The added constant keeps a word from ever cancelling the state to a fixed point.
    std::uint64_t h = seed ^ (0x243f6a8885a308d3ull + bytes.size() * odd);
    const auto mix = [&h](std::uint64_t word) {
        h ^= word * 0x9fb21c651e98df25ull;
        h = ((h << 29) | (h >> 35)) * 0xbf58476d1ce4e5b9ull + odd;
    };
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        mix(word);
    }
    if (at < bytes.size()) {
        std::uint64_t tail = 0;
        std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
        mix(tail);
    }
    h ^= h >> 29;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 32);
}

}  // namespace rymd::net
