#pragma once

#include <cstdint>

#include "machine/Framebuffer.h"

namespace rymd {

// Straight line from (x0, y0) to (x1, y1), both end points set, clipped to the screen. The
// pixels depend only on the two end points and their order, so drawing the same line in black
// erases it exactly. Clipping costs nothing per pixel off screen: a line a million pixels long
// takes no longer than one across the screen.
void drawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Every point of the midpoint circle of whole-pixel radius around (cx, cy), unclipped: one
// octant computed, eight mirrored (points on the diagonals and axes come more than once).
template <typename Visit>
void forEachCirclePoint(int cx, int cy, int radius, Visit&& visit) {
    int x = radius, y = 0, error = 1 - radius;
    while (x >= y) {
        visit(cx + x, cy + y);
        visit(cx + y, cy + x);
        visit(cx - y, cy + x);
        visit(cx - x, cy + y);
        visit(cx - x, cy - y);
        visit(cx - y, cy - x);
        visit(cx + y, cy - x);
        visit(cx + x, cy - y);
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
}

// Circle outline of whole-pixel radius around (cx, cy), clipped to the screen. Radius 0 is the
// centre pixel alone; a negative radius draws nothing.
void drawCircleOutline(Framebuffer& fb, int cx, int cy, int radius, std::uint8_t colour);

}  // namespace rymd
