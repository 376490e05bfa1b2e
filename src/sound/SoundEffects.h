#pragma once

#include <array>
#include <cstdint>

#include "machine/SoundCue.h"

namespace rymd {

// Every sound is made here, sample by sample, at this rate.
inline constexpr int sampleRate = 48000;

enum class Wave : std::uint8_t {
    square,  // a pulse, high for dutyEighths of each period
    noise,   // a 15-bit shift register stepped at the pitch: hiss high, rumble low
};

// One effect: a single voice with a pitch that glides, an optional run of notes, and an
// envelope that rises over the attack and dies away, by the square of the time left, to
// silence at the end of its length.
struct Effect {
    Wave wave = Wave::square;
    int dutyEighths = 4;
    int startHz = 440;  // the pitch at the start of the length ...
    int endHz = 440;    // ... glides in a straight line to this at its end
    int lengthMs = 100;
    int attackMs = 1;
    int peak = 8000;  // the loudest sample, of 32767
    int delayMs = 0;  // silence before it starts, so it follows what comes with it
    // Semitones above the pitch, each held for an equal part of the length; unused ones 0.
    std::array<std::int8_t, 4> notes{};
    int noteCount = 1;
    // Semitones per `which` above 1: the title's passes climb as the curtain rises.
    int semitonesPerWhich = 0;
    // A new cue of the same kind takes this voice over instead of sounding beside it.
    bool takesOver = false;

    constexpr int delaySamples() const { return delayMs * (sampleRate / 1000); }
    constexpr int lengthSamples() const { return lengthMs * (sampleRate / 1000); }
    constexpr int attackSamples() const {
        return attackMs * (sampleRate / 1000) > 0 ? attackMs * (sampleRate / 1000) : 1;
    }
};

// The effect a cue sounds as.
const Effect& effectOf(SoundCue cue);

// Pitch in Hz shifted by whole semitones, in integers so that every build makes the same samples.
int shiftedHz(int hz, int semitones);

}  // namespace rymd
