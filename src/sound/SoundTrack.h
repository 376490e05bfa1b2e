#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine/SoundCue.h"
#include "sound/Synth.h"

namespace rymd {

// Where a track's samples go as they are made, in order: sounds and silences take turns, and
// a silence is only a count, so a run that waits for hours costs nothing to hear.
class SampleSink {
  public:
    virtual ~SampleSink() = default;
    virtual void sound(const std::int16_t* samples, std::size_t count) = 0;
    virtual void silence(std::int64_t count) = 0;
};

// A run's sound on the ticks' own clock, not the wall's: a cue heard in tick T starts at
// sample T x sampleRate / fps, so a recording gives the same samples every time it is played.
//
// Memory: a block of samples, whatever the run's length. Samples go to the sink a block at a
// time; silence once the synthesizer has settled is counted rather than rendered, and handed
// on only when something follows it or the track ends, so a track cut at `longest` never
// writes the silence that took it there.
class SoundTrack {
  public:
    // Keeps the samples for finish() to hand back.
    explicit SoundTrack(int fps, std::int64_t longest = maxSamples)
        : fps_(fps), longest_(longest), sink_(&kept_) {}
    // Hands the samples to `sink`, which must outlive the track.
    SoundTrack(int fps, SampleSink& sink, std::int64_t longest = maxSamples)
        : fps_(fps), longest_(longest), sink_(&sink) {}
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    // Past this a WAV file's sizes stop meaning the same to every reader (2 GB of samples,
    // over six hours); a track that would be longer is cut here and says so.
    static constexpr std::int64_t maxSamples = std::int64_t{1} << 30;

    static std::int64_t sampleOfTick(std::int64_t tick, int fps) { return tick * sampleRate / fps; }

    // Ticks never decrease from one cue to the next.
    void cue(std::int64_t tick, SoundCue cue);

    // The samples up to the start of `endTick`, the first tick the run did not play, and after
    // them whatever still sounds, to its end: an explosion in the last tick is heard whole.
    // Without a sink of the caller's, the samples; with one, nothing (they went to it).
    std::vector<std::int16_t> finish(std::int64_t endTick);
    // Once cut, nothing more reaches the sink: what it has is not the run's sound.
    bool cut() const { return cut_; }
    // Samples made so far, counted silences included.
    std::int64_t length() const { return made_ + silent_; }

  private:
    class Kept final : public SampleSink {
      public:
        void sound(const std::int16_t* samples, std::size_t count) override {
            samples_.insert(samples_.end(), samples, samples + count);
        }
        void silence(std::int64_t count) override {
            samples_.resize(samples_.size() + static_cast<std::size_t>(count));
        }
        std::vector<std::int16_t> samples_;
    };

    void renderTo(std::int64_t sample);
    void render(std::int64_t count);

    int fps_;
    std::int64_t longest_;
    Kept kept_;
    SampleSink* sink_;
    Synth synth_;
    std::int64_t made_ = 0;     // samples handed to the sink
    std::int64_t silent_ = 0;   // silence counted after them, not handed on yet
    std::int64_t settled_ = 0;  // samples rendered since the last voice fell silent
    bool cut_ = false;
};

}  // namespace rymd
