#include "platform/sdl/PictureScale.h"

#include <algorithm>
#include <cstring>

namespace rymd {

namespace {

constexpr int pictureWidth = Framebuffer::width;
constexpr int pictureHeight = Framebuffer::height;

std::uint32_t* rowOf(const PixelTarget& target, int y) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(target.pixels) +
                                            static_cast<std::size_t>(y) * target.pitch);
}

// The first target pixel, counted from the picture's edge, that falls on picture pixel
// `index` or beyond, the picture being `shown` target pixels across `count` picture pixels.
int firstOnOrAfter(int index, int shown, int count) {
    return static_cast<int>((std::int64_t{index} * shown + count - 1) / count);
}

void fill(const PixelTarget& target, PixelRect area, std::uint32_t colour) {
    const int left = std::max(area.x, 0);
    const int right = std::min(area.x + area.w, target.width);
    const int top = std::max(area.y, 0);
    const int bottom = std::min(area.y + area.h, target.height);
    for (int y = top; y < bottom; ++y)
        std::fill(rowOf(target, y) + left, rowOf(target, y) + right, colour);
}

}  // namespace

PixelRect drawPicturePart(const Framebuffer& picture, PixelRect part, PixelRect fit,
                          const ColourWords& colours, const PixelTarget& target) {
    if (fit.w <= 0 || fit.h <= 0) return {};
    // Target pixels, relative to the picture's corner, that fall on the part.
    int left = firstOnOrAfter(part.x, fit.w, pictureWidth);
    int right = firstOnOrAfter(part.x + part.w, fit.w, pictureWidth);
    int top = firstOnOrAfter(part.y, fit.h, pictureHeight);
    int bottom = firstOnOrAfter(part.y + part.h, fit.h, pictureHeight);
    left = std::max(left, -fit.x);
    top = std::max(top, -fit.y);
    right = std::min(right, target.width - fit.x);
    bottom = std::min(bottom, target.height - fit.y);
    if (left >= right || top >= bottom) return {};

    const int zoom = fit.w / pictureWidth;
    if (zoom >= 1 && fit.w == zoom * pictureWidth && fit.h == zoom * pictureHeight) {
        // A whole zoom: each picture row makes one target row, copied to the rest of its block.
        for (int y = top; y < bottom;) {
            const int sourceY = y / zoom;
            const std::uint8_t* in = picture.pixels.data() + sourceY * pictureWidth;
            std::uint32_t* out = rowOf(target, fit.y + y) + fit.x;
            for (int x = left; x < right;) {
                const std::uint32_t colour = colours[in[x / zoom] & 15];
                const int blockEnd = std::min(right, (x / zoom + 1) * zoom);
                for (; x < blockEnd; ++x) out[x] = colour;
            }
            const int blockBottom = std::min(bottom, (sourceY + 1) * zoom);
            const std::size_t bytes =
                static_cast<std::size_t>(right - left) * sizeof(std::uint32_t);
            for (int copy = y + 1; copy < blockBottom; ++copy) {
                std::memcpy(rowOf(target, fit.y + copy) + fit.x + left, out + left, bytes);
            }
            y = blockBottom;
        }
    } else {
        // Shrunk into a window smaller than the picture: each target pixel looks its own up.
        for (int y = top; y < bottom; ++y) {
            const int sourceY = static_cast<int>(std::int64_t{y} * pictureHeight / fit.h);
            const std::uint8_t* in = picture.pixels.data() + sourceY * pictureWidth;
            std::uint32_t* out = rowOf(target, fit.y + y) + fit.x;
            for (int x = left; x < right; ++x) {
                out[x] = colours[in[std::int64_t{x} * pictureWidth / fit.w] & 15];
            }
        }
    }
    return {fit.x + left, fit.y + top, right - left, bottom - top};
}

void fillAroundPicture(PixelRect fit, std::uint32_t colour, const PixelTarget& target) {
    fill(target, {0, 0, target.width, fit.y}, colour);
    fill(target, {0, fit.y + fit.h, target.width, target.height - fit.y - fit.h}, colour);
    fill(target, {0, fit.y, fit.x, fit.h}, colour);
    fill(target, {fit.x + fit.w, fit.y, target.width - fit.x - fit.w, fit.h}, colour);
}

}  // namespace rymd
