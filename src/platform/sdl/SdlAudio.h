#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "machine/SoundCue.h"
#include "sound/CueQueue.h"
#include "sound/Synth.h"

namespace rymd {

// The window's sound: our synthesizer, rendering in SDL's audio callback at 48 kHz in small
// buffers, so a cue is heard within a buffer or two of the tick that sent it. Without an audio
// device, or with one that will not open, the game plays on silently; note() says why, and
// nothing here ever stops or slows the game.
class SdlAudio {
  public:
    // A buffer of 512 samples is under 11 ms at 48 kHz.
    static constexpr int bufferSamples = 512;

    SdlAudio(bool muted, int volume);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // The game's thread: never waits.
    void cue(SoundCue cue);
    void toggleMute() { muted_.store(!muted_.load()); }
    bool muted() const { return muted_.load(); }
    bool playing() const { return device_ != 0; }
    // One line for --stats: how the sound plays, or why it does not.
    const std::string& note() const { return note_; }

  private:
    void open(bool muted);
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void fill(std::int16_t* out, std::size_t samples);

    std::uint32_t device_ = 0;
    bool initialised_ = false;
    std::string note_;
    CueQueue queue_;
    std::atomic<bool> muted_;
    Synth synth_;  // the callback's alone once the device plays
};

}  // namespace rymd
