/*
 * Finds the rectangle where two frames differ and converts only that to RGBA words; the rest of
 * the buffer keeps earlier output, so one buffer must persist between frames.
 */
#include "platform/web/WebPicture.h"

#include <cstring>

#include "platform/common/PictureExpand.h"

namespace rymd {

PictureArea changedArea(const Framebuffer* was, const Framebuffer& now) {
    constexpr int w = Framebuffer::width;
    constexpr int h = Framebuffer::height;
    if (was == nullptr) return {0, 0, w, h};
    // Starts inside out, so the first differing row sets all four edges.
    PictureArea area{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = was->pixels.data() + y * w;
        const std::uint8_t* b = now.pixels.data() + y * w;
        if (std::memcmp(a, b, w) == 0) continue;
        if (area.top > y) area.top = y;
        area.bottom = y + 1;
        // This row is known to differ, so both scans stop without a bounds check: a lone change at
        // x = 5 gives left 5, right 6.
        int left = 0;
        while (a[left] == b[left]) ++left;
        int right = w;
        while (a[right - 1] == b[right - 1]) --right;
        if (area.left > left) area.left = left;
        if (area.right < right) area.right = right;
    }
    return area.empty() ? PictureArea{} : area;
}

void expandArea(const Framebuffer& picture, PictureArea area, std::uint32_t* rgba) {
    for (int y = area.top; y < area.bottom; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * Framebuffer::width;
        for (int x = area.left; x < area.right; ++x) {
            rgba[row + x] = rgbaPalette[picture.pixels[row + x] & 15];
        }
    }
}

}  // namespace rymd
