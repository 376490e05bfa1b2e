#include "sound/SoundTrack.h"

#include <utility>

namespace rymd {

void SoundTrack::renderTo(std::int64_t sample) {
    if (sample > longest_) {
        cut_ = true;
        sample = longest_;
    }
    const auto have = static_cast<std::int64_t>(samples_.size());
    if (sample <= have) return;
    samples_.resize(static_cast<std::size_t>(sample));
    synth_.render(samples_.data() + have, static_cast<std::size_t>(sample - have));
}

void SoundTrack::cue(std::int64_t tick, SoundCue cue) {
    renderTo(sampleOfTick(tick, fps_));
    synth_.start(cue);
}

std::vector<std::int16_t> SoundTrack::finish(std::int64_t endTick) {
    renderTo(sampleOfTick(endTick, fps_));
    renderTo(static_cast<std::int64_t>(samples_.size()) + synth_.samplesLeft());
    return std::exchange(samples_, {});
}

}  // namespace rymd
