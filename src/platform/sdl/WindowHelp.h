#pragma once

#include <string>
#include <vector>

#include "platform/common/KeyBindings.h"
#include "platform/sdl/PictureOverlay.h"

namespace rymd {

// What the window lays over the picture: the controls while F1 holds them up (with a line a
// game pad, saying which ship it flies), and "Paus" while the game is paused; both at once
// share one box. The help names the keys in force.
OverlayText windowOverlay(bool help, bool paused, const std::vector<std::string>& padLines,
                          const KeyBindings& keys = {});
// The controls screen's lines, over the picture.
OverlayText captureOverlay(const std::vector<std::string>& lines);

}  // namespace rymd
