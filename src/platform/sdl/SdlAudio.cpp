#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace rymd {
namespace {

// What the sound system's libraries print as they look for a device (ALSA without a sound
// card prints a dozen lines) is kept from the player, who asked for no error: it goes to a
// file of its own while the device opens, and its first line into the --stats note.
class HeldStandardError {
  public:
    HeldStandardError() {
#if !defined(_WIN32)
        std::fflush(stderr);
        held_ = std::tmpfile();
        if (held_) saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0 && dup2(fileno(held_), STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
#endif
    }
    ~HeldStandardError() {
        release();
    }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    // Standard error back as it was; the first line said meanwhile, if any.
    std::string release() {
        std::string first;
#if !defined(_WIN32)
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            std::rewind(held_);
            char line[200];
            if (std::fgets(line, sizeof line, held_)) first = line;
            while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) {
                first.pop_back();
            }
        }
        if (held_) std::fclose(held_);
        held_ = nullptr;
#endif
        return first;
    }

  private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

}  // namespace

SdlAudio::SdlAudio(bool muted, int volume) : muted_(muted) {
    synth_.setVolume(volume);
    HeldStandardError quiet;
    open(muted);
    if (const std::string said = quiet.release(); !said.empty() && device_ == 0) {
        note_ += "; the sound system said: " + said;
    }
}

void SdlAudio::open(bool muted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        note_ = std::string("sound: none, no audio system (") + SDL_GetError() + ")";
        return;
    }
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = bufferSamples;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes, so the samples stay ours.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        note_ = std::string("sound: none, no audio device (") + SDL_GetError() + ")";
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    note_ = "sound: " + std::string(driver ? driver : "?") + ", " + std::to_string(sampleRate) +
            " Hz, " + std::to_string(have.samples) + "-sample buffers" +
            (muted ? ", started muted" : "");
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::cue(SoundCue cue) {
    if (device_ == 0 || muted_.load(std::memory_order_relaxed)) return;
    queue_.push(cue);
}

void SdlAudio::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    static_cast<SdlAudio*>(self)->fill(out, static_cast<std::size_t>(bytes) / sizeof *out);
}

void SdlAudio::fill(std::int16_t* out, std::size_t samples) {
    while (const auto cue = queue_.pop()) synth_.start(*cue);
    if (muted_.load(std::memory_order_relaxed)) {
        synth_.silence();  // what sounded when M was pressed stops with it
        std::memset(out, 0, samples * sizeof *out);
        return;
    }
    synth_.render(out, samples);
}

}  // namespace rymd
