#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/SoundCue.h"
#include "sound/SoundEffects.h"

namespace rymd {

// A small synthesizer of a few voices, in integers only: the same cues give the same samples
// on every machine and in every build, the browser's included. Mono, 16-bit, at sampleRate.
class Synth {
  public:
    static constexpr int voices = 8;
    // Mixed voices never go past this: a limiter turns the whole mix down just enough.
    static constexpr int ceiling = 30000;

    // The cue's effect starts with the next sample rendered. When every voice is busy, the
    // one that has sounded longest gives way.
    void start(SoundCue cue);
    void render(std::int16_t* out, std::size_t count);
    // Whether any voice still sounds (or waits out its delay), and for how many samples more.
    bool sounding() const { return samplesLeft() > 0; }
    std::int64_t samplesLeft() const;
    // Every voice stops at once.
    void silence();
    // 0 to 100, applied after the mix.
    void setVolume(int percent) { volume_ = percent < 0 ? 0 : percent > 100 ? 100 : percent; }

  private:
    struct Voice {
        const Effect* effect = nullptr;  // none: the voice is free
        Cue cue{};
        int semitones = 0;      // the cue's shift, from its `which`
        std::int32_t at = 0;    // samples since the cue, delay included
        std::uint64_t age = 0;  // the order voices were started in
        std::uint32_t phase = 0;
        std::uint16_t noise = 1;
    };

    std::int32_t voiceSample(Voice& voice);

    std::array<Voice, voices> voices_{};
    std::uint64_t started_ = 0;
    std::int32_t gain_ = 1 << 16;  // the limiter's, in 16 fractional bits
    int volume_ = 100;
};

}  // namespace rymd
