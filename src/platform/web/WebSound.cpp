#include "platform/web/WebSound.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstdint>

#include "sound/Synth.h"

// The page lets its audio rest while the sound is off.
// clang-format off
EM_JS(void, rymd_sound_muted, (int muted), { RymdPage.setMuted(muted !== 0); });
// clang-format on

namespace rymd::webSound {
namespace {

Synth synth;
bool live = false;  // the page has asked for samples: the browser lets it play
bool mutedNow = false;

}  // namespace

void cue(SoundCue cue) {
    if (live && !mutedNow) synth.start(cue);
}

void toggleMute() {
    setMuted(!mutedNow);
}

void setMuted(bool muted) {
    mutedNow = muted;
    if (muted) synth.silence();
    rymd_sound_muted(muted ? 1 : 0);
}

bool muted() {
    return mutedNow;
}

}  // namespace rymd::webSound

// The page's audio callback: `count` samples at 48 kHz into `out`, as floats from -1 to 1.
extern "C" EMSCRIPTEN_KEEPALIVE void rymd_sound_render(float* out, int count) {
    using namespace rymd;
    webSound::live = true;
    std::array<std::int16_t, 1024> block{};
    while (count > 0) {
        const int n =
            count < static_cast<int>(block.size()) ? count : static_cast<int>(block.size());
        webSound::synth.render(block.data(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) *out++ = static_cast<float>(block[i]) / 32768.0f;
        count -= n;
    }
}
