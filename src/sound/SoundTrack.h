#pragma once

#include <cstdint>
#include <vector>

#include "platform/SoundCue.h"
#include "sound/Synth.h"

namespace rymd {

// A run's sound on the ticks' own clock, not the wall's: a cue heard in tick T starts at
// sample T x sampleRate / fps, so a recording gives the same samples every time it is played.
class SoundTrack {
  public:
    explicit SoundTrack(int fps, std::int64_t longest = maxSamples)
        : fps_(fps), longest_(longest) {}

    // Past this a WAV file's sizes stop meaning the same to every reader (2 GB of samples,
    // over six hours); a track that would be longer is cut here and says so.
    static constexpr std::int64_t maxSamples = std::int64_t{1} << 30;

    static std::int64_t sampleOfTick(std::int64_t tick, int fps) { return tick * sampleRate / fps; }

    // Ticks never decrease from one cue to the next.
    void cue(std::int64_t tick, SoundCue cue);

    // The samples up to the start of `endTick`, the first tick the run did not play, and after
    // them whatever still sounds, to its end: an explosion in the last tick is heard whole.
    std::vector<std::int16_t> finish(std::int64_t endTick);
    bool cut() const { return cut_; }

  private:
    void renderTo(std::int64_t sample);

    int fps_;
    std::int64_t longest_;
    Synth synth_;
    std::vector<std::int16_t> samples_;
    bool cut_ = false;
};

}  // namespace rymd
