#include "screen/Random.h"

#include <cstring>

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
    // The clock's bits, not its value: memcpy rather than bit_cast, which not every standard
    // library we build with has yet.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    state_ = mix(state_ ^ bits) + weyl;
}

float MixingRandom::next() {
    state_ += weyl;
    // The top 24 bits fill a float's mantissa exactly, so the result is never rounded up to 1.
    return static_cast<float>(mix(state_) >> 40) * (1.0f / 16777216.0f);
}

}  // namespace rymd
