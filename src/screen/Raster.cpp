#include "screen/Raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace rymd {
namespace {

void plot(Framebuffer& fb, int x, int y, std::uint8_t colour) {
    if (Framebuffer::contains(x, y)) fb.pixels[y * Framebuffer::width + x] = colour;
}

// The steps i of a line that runs from `start` by `sign` per step, `length` steps in all,
// whose coordinate stays inside [0, limit).
struct StepRange {
    std::int64_t first, last;  // empty when first > last
};

StepRange onScreen(std::int64_t start, int sign, std::int64_t length, int limit) {
    std::int64_t lo = 0, hi = length;
    if (sign > 0) {
        lo = std::max<std::int64_t>(lo, -start);
        hi = std::min<std::int64_t>(hi, limit - 1 - start);
    } else {
        lo = std::max<std::int64_t>(lo, start - (limit - 1));
        hi = std::min<std::int64_t>(hi, start);
    }
    return {lo, hi};
}

// Walks the major axis one pixel a step and moves the minor axis once i * minor / major has
// passed a half pixel (an exact half stays behind, as the classic walk does). The error term
// is computed in closed form at the first visible step, so the visible pixels are exactly
// those of the unclipped walk.
template <bool xMajor>
void walkLine(Framebuffer& fb, std::int64_t a0, std::int64_t b0, std::int64_t major,
              std::int64_t minor, int signA, int signB, std::uint8_t colour) {
    const int limit = xMajor ? Framebuffer::width : Framebuffer::height;
    const StepRange range = onScreen(a0, signA, major, limit);
    if (range.first > range.last) return;
    const std::int64_t twoMajor = 2 * major;
    const std::int64_t numerator = 2 * range.first * minor + major - 1;
    std::int64_t error = numerator % twoMajor;
    std::int64_t b = b0 + signB * (numerator / twoMajor);
    std::int64_t a = a0 + signA * range.first;
    for (std::int64_t i = range.first; i <= range.last; ++i) {
        if (xMajor) {
            if (b >= 0 && b < Framebuffer::height) fb.pixels[b * Framebuffer::width + a] = colour;
        } else if (b >= 0 && b < Framebuffer::width) {
            fb.pixels[a * Framebuffer::width + b] = colour;
        }
        a += signA;
        error += 2 * minor;
        if (error >= twoMajor) {
            error -= twoMajor;
            b += signB;
        }
    }
}

// The walk above for a line whose both ends are on the screen, so that every step is too:
// no step needs a test, and a pointer moves through the picture a row or a column at a time
// until it reaches the far end, which is known beforehand. The game draws almost only such
// lines, dozens a frame.
void walkInside(std::uint8_t* at, int major, int minor, int stepMajor, int stepMinor,
                std::uint8_t colour) {
    // Within the picture, so the offset fits an int.
    std::uint8_t* const end =
        at + static_cast<std::ptrdiff_t>(major * stepMajor + minor * stepMinor);
    *at = colour;
    const int twoMajor = 2 * major;
    const int twoMinor = 2 * minor;
    int error = major - 1;  // the closed form above at step 0
    while (at != end) {
        at += stepMajor;
        error += twoMinor;
        if (error >= twoMajor) {
            error -= twoMajor;
            at += stepMinor;
        }
        *at = colour;
    }
}

}  // namespace

void drawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    if (Framebuffer::contains(x0, y0) && Framebuffer::contains(x1, y1)) {
        // On the screen the differences fit an int, and a single pixel is a walk of no steps.
        int dx = x1 - x0, dy = y1 - y0;
        int stepX = 1, stepY = Framebuffer::width;
        if (dx < 0) {
            dx = -dx;
            stepX = -1;
        }
        if (dy < 0) {
            dy = -dy;
            stepY = -Framebuffer::width;
        }
        std::uint8_t* const start = fb.pixels.data() + std::ptrdiff_t{y0} * Framebuffer::width + x0;
        if (dx >= dy) {
            walkInside(start, dx, dy, stepX, stepY, colour);
        } else {
            walkInside(start, dy, dx, stepY, stepX, colour);
        }
        return;
    }
    const std::int64_t dx = std::llabs(std::int64_t{x1} - x0);
    const std::int64_t dy = std::llabs(std::int64_t{y1} - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    if (dx == 0 && dy == 0) {
        plot(fb, x0, y0, colour);
    } else if (dx >= dy) {
        walkLine<true>(fb, x0, y0, dx, dy, sx, sy, colour);
    } else {
        walkLine<false>(fb, y0, x0, dy, dx, sy, sx, colour);
    }
}

void drawCircleOutline(Framebuffer& fb, int cx, int cy, int radius, std::uint8_t colour) {
    if (radius < 0) return;
    forEachCirclePoint(cx, cy, radius, [&](int x, int y) { plot(fb, x, y, colour); });
}

}  // namespace rymd
