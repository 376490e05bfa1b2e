#pragma once

#include "machine/SoundCue.h"

// The page's sound: the synthesizer the window and headless use, compiled in, its samples
// fetched by the page's Web Audio as it needs them. Silent until the page has started (a
// browser lets a page make sound only after a click or a key).
namespace rymd::webSound {

// The game's cue; dropped while the sound is off or not yet started.
void cue(SoundCue cue);

// M: the sound off, or on again.
void toggleMute();
// As the page kept it from the last visit.
void setMuted(bool muted);
bool muted();

}  // namespace rymd::webSound
