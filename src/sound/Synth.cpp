#include "sound/Synth.h"

#include <algorithm>

namespace rymd {
namespace {

constexpr std::int32_t unity = 1 << 16;
// How fast the limiter lets the mix come back up: a 1/1024 of the way a sample, about 20 ms.
constexpr int recoveryShift = 10;

// The level of an effect `i` samples after its delay: a straight rise over the attack that
// reaches the peak on its last sample, then a fall by the square of the time left.
std::int32_t envelope(const Effect& e, std::int32_t i) {
    const std::int64_t attack = e.attackSamples();
    const std::int64_t length = e.lengthSamples();
    if (i < attack) return static_cast<std::int32_t>(e.peak * (i + 1) / attack);
    const std::int64_t fall = length - attack;
    const std::int64_t left = length - i;
    if (fall <= 0) return 0;
    return static_cast<std::int32_t>(e.peak * left * left / (fall * fall));
}

}  // namespace

void Synth::start(SoundCue cue) {
    const Effect& effect = effectOf(cue);
    Voice* chosen = nullptr;
    if (effect.takesOver) {
        for (Voice& v : voices_) {
            if (v.effect && v.cue == cue.what) chosen = &v;
        }
    }
    for (Voice& v : voices_) {
        if (chosen) break;
        if (!v.effect) chosen = &v;
    }
    if (!chosen) {
        chosen = &voices_[0];
        for (Voice& v : voices_) {
            if (v.age < chosen->age) chosen = &v;
        }
    }
    *chosen = Voice{};
    chosen->effect = &effect;
    chosen->cue = cue.what;
    chosen->semitones = (cue.which > 1 ? cue.which - 1 : 0) * effect.semitonesPerWhich;
    chosen->age = ++started_;
}

std::int32_t Synth::voiceSample(Voice& v) {
    const Effect& e = *v.effect;
    const std::int32_t i = v.at++ - e.delaySamples();
    if (i < 0) return 0;
    const std::int32_t length = e.lengthSamples();
    if (i >= length) {
        v.effect = nullptr;
        return 0;
    }
    // Pitch in 1/256 Hz, gliding, then moved to the note of this part of the length.
    const std::int64_t glide = static_cast<std::int64_t>(e.startHz) * 256 +
                               static_cast<std::int64_t>(e.endHz - e.startHz) * 256 * i / length;
    const int note =
        e.notes[static_cast<std::size_t>(static_cast<std::int64_t>(i) * e.noteCount / length)];
    const std::int64_t pitch = shiftedHz(static_cast<int>(glide), note + v.semitones);
    const auto step = static_cast<std::uint32_t>((pitch << 24) / sampleRate);

    const std::int32_t level = envelope(e, i);
    if (e.wave == Wave::noise) {
        const std::uint32_t before = v.phase;
        v.phase += step;
        if (v.phase < before) {
            const auto bit = static_cast<std::uint16_t>((v.noise ^ (v.noise >> 1)) & 1u);
            v.noise = static_cast<std::uint16_t>((v.noise >> 1) | (bit << 14));
        }
        return (v.noise & 1u) ? level : -level;
    }
    const bool high = static_cast<int>(v.phase >> 29) < e.dutyEighths;
    v.phase += step;
    return high ? level : -level;
}

void Synth::render(std::int16_t* out, std::size_t count) {
    for (std::size_t n = 0; n < count; ++n) {
        std::int64_t mix = 0;
        for (Voice& v : voices_) {
            if (v.effect) mix += voiceSample(v);
        }
        // Never louder than the ceiling: down at once when the voices pile up, back up slowly.
        gain_ = std::min(unity, gain_ + ((unity - gain_) >> recoveryShift) + 1);
        const std::int64_t size = mix < 0 ? -mix : mix;
        if (size * gain_ > static_cast<std::int64_t>(ceiling) * unity) {
            gain_ = static_cast<std::int32_t>(static_cast<std::int64_t>(ceiling) * unity / size);
        }
        std::int64_t sample = mix * gain_ / unity;
        sample = sample * volume_ / 100;
        out[n] = static_cast<std::int16_t>(sample);
    }
}

std::int64_t Synth::samplesLeft() const {
    std::int64_t left = 0;
    for (const Voice& v : voices_) {
        if (!v.effect) continue;
        left = std::max<std::int64_t>(left,
                                      v.effect->delaySamples() + v.effect->lengthSamples() - v.at);
    }
    return left;
}

void Synth::silence() {
    for (Voice& v : voices_) v.effect = nullptr;
}

}  // namespace rymd
