#pragma once

#include <cstdint>

namespace rymd {

// Where the game's chance comes from. The game reseeds from the clock at every player step,
// and the two steps of one frame usually read the same clock value, so a reseed must fold the
// value into the running state: replacing the state would repeat the same draws step after
// step and the odds of every rare event would be wrong.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual void reseed(double seed) = 0;
    // Uniform in [0, 1), single precision.
    virtual float next() = 0;
};

// The game's generator: a 64-bit state advanced by a Weyl step and read through the
// SplitMix64 finaliser. Cheap, well mixed, and exactly repeatable from the same seeds.
class MixingRandom final : public RandomSource {
  public:
    void reseed(double seed) override;
    float next() override;

  private:
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

}  // namespace rymd
