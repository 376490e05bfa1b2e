#include "screen/Random.h"

#include <bit>

namespace rymd {
namespace {

constexpr std::uint64_t weyl = 0x9E3779B97F4A7C15ULL;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void MixingRandom::reseed(double seed) {
    state_ = mix(state_ ^ std::bit_cast<std::uint64_t>(seed)) + weyl;
}

float MixingRandom::next() {
    state_ += weyl;
    // The top 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(mix(state_) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace rymd
