#pragma once

#include <cstdint>

#include "screen/Framebuffer.h"

namespace rymd {

// Straight line from (x0, y0) to (x1, y1), both end points set, clipped to the screen. The
// pixels depend only on the two end points and their order, so drawing the same line in black
// erases it exactly. Clipping costs nothing per pixel off screen: a line a million pixels long
// takes no longer than one across the screen.
void drawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Circle outline of whole-pixel radius around (cx, cy), clipped to the screen. Radius 0 is the
// centre pixel alone; a negative radius draws nothing.
void drawCircleOutline(Framebuffer& fb, int cx, int cy, int radius, std::uint8_t colour);

}  // namespace rymd
