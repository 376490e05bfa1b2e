#pragma once

#include <array>

#include "screen/Screen.h"

namespace rymd {

// Colour numbers of the title's text cells, addressed (row, column) with the text grid's own
// numbers; row 0 and column 0 are never used.
using TitlePicture = std::array<std::array<float, 81>, 31>;

// The artwork: the game's name in red block letters, "RYMD" over "DUELL", on black.
TitlePicture titlePicture();

// Opens the game: the picture rises like a curtain from the bottom, one pass a tick, and the
// title then waits for the space bar. A space already waiting skips the reveal; a space read
// between two passes ends it where it stands.
void showTitle(Screen& screen);

}  // namespace rymd
