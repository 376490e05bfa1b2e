/*
 * Works out whole-number zooms for the picture, both for opening a window and for placing the
 * picture inside a drawable area. Both paths share one scale calculation, which never goes below
 * 1. Only the placement can shrink the picture, and it handles that case itself.
 */
#include "platform/sdl/PictureFit.h"

#include <algorithm>

#include "machine/Framebuffer.h"

namespace rymd {

namespace {
constexpr int pictureWidth = Framebuffer::width;
constexpr int pictureHeight = Framebuffer::height;
}  // namespace

int largestWholeScale(int areaWidth, int areaHeight) {
    // Integer division drops the part zoom, and the tighter axis decides: 1920 x 1080 allows 3
    // across but 2 down, so 2.
    return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}

WindowZoom windowZoom(std::optional<int> asked, int usableWidth, int usableHeight,
                      FrameSize frame) {
    // The frame comes off first because only the drawable area is zoomed.
    const int fits = largestWholeScale(usableWidth - frame.width, usableHeight - frame.height);
    if (!asked) return {fits, std::nullopt};
    if (*asked <= fits) return {*asked, std::nullopt};
    std::string notice = "--scale " + std::to_string(*asked) + " does not fit the screen (" +
                         std::to_string(usableWidth) + " x " + std::to_string(usableHeight) +
                         " usable";
    if (frame.width > 0 || frame.height > 0) {
        notice += ", less " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                  " for the window's frame";
    }
    notice += "); using " + std::to_string(fits);
    return {fits, notice};
}

PixelRect fitPicture(int areaWidth, int areaHeight) {
    areaWidth = std::max(areaWidth, 1);
    areaHeight = std::max(areaHeight, 1);
    int w = 0;
    int h = 0;
    if (areaWidth >= pictureWidth && areaHeight >= pictureHeight) {
        const int scale = largestWholeScale(areaWidth, areaHeight);
        w = pictureWidth * scale;
        h = pictureHeight * scale;
    } else if (areaWidth * pictureHeight <= areaHeight * pictureWidth) {
        w = areaWidth;  // narrower than 4:3: full width
        // An area of 320 x 400 gives 320 x 240, placed 80 pixels down. The floor of 1 keeps a very
        // flat result visible.
        h = std::max(1, areaWidth * pictureHeight / pictureWidth);
    } else {
        h = areaHeight;
        w = std::max(1, areaHeight * pictureWidth / pictureHeight);
    }
    return {(areaWidth - w) / 2, (areaHeight - h) / 2, w, h};
}

}  // namespace rymd
