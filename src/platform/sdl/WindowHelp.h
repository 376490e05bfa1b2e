#pragma once

#include <string>
#include <vector>

#include "platform/sdl/PictureOverlay.h"

namespace rymd {

// What the window lays over the picture: the controls while F1 holds them up (with a line a
// game pad, saying which ship it flies), and "Paus" while the game is paused; both at once
// share one box.
OverlayText windowOverlay(bool help, bool paused, const std::vector<std::string>& padLines);

}  // namespace rymd
