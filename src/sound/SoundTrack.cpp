#include "sound/SoundTrack.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rymd {
namespace {

constexpr std::int64_t blockSamples = 4096;

// The limiter's gain climbs back by at least one of its 65,536 steps a sample, so this long
// after the last voice fell silent the synthesizer is wholly at rest: every sample it would
// render is 0 and leaves it as it was. Silence past here needs counting, not rendering.
constexpr std::int64_t settleSamples = std::int64_t{1} << 16;

}  // namespace

void SoundTrack::render(std::int64_t count) {
    std::array<std::int16_t, blockSamples> block{};
    while (count > 0) {
        if (!synth_.sounding() && settled_ >= settleSamples) {
            silent_ += count;
            return;
        }
        std::int64_t part = std::min(count, blockSamples);
        if (!synth_.sounding()) part = std::min(part, settleSamples - settled_);
        const auto n = static_cast<std::size_t>(part);
        // Only a block begun with every voice done counts: one that ends a voice partway may
        // hold samples of it, and a voice past its end is freed only by the next sample.
        const bool quiet = !synth_.sounding();
        synth_.render(block.data(), n);
        settled_ = quiet ? settled_ + part : 0;
        if (silent_ > 0) {
            made_ += silent_;
            sink_->silence(std::exchange(silent_, 0));
        }
        sink_->sound(block.data(), n);
        made_ += part;
        count -= part;
    }
}

void SoundTrack::renderTo(std::int64_t sample) {
    if (cut_) return;
    if (sample > longest_) {
        cut_ = true;  // nothing more is worth making: the track cannot be kept
        return;
    }
    const std::int64_t have = length();
    if (sample > have) render(sample - have);
}

void SoundTrack::cue(std::int64_t tick, SoundCue cue) {
    renderTo(sampleOfTick(tick, fps_));
    if (cut_) return;
    synth_.start(cue);
    settled_ = 0;
}

std::vector<std::int16_t> SoundTrack::finish(std::int64_t endTick) {
    renderTo(sampleOfTick(endTick, fps_));
    renderTo(length() + synth_.samplesLeft());
    if (!cut_ && silent_ > 0) {
        made_ += silent_;
        sink_->silence(std::exchange(silent_, 0));
    }
    return std::exchange(kept_.samples_, {});
}

}  // namespace rymd
