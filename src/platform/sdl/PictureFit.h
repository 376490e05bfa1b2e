#pragma once

#include <optional>
#include <string>

namespace rymd {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest whole zoom at which the 640 x 480 picture fits an area, and at least 1.
int largestWholeScale(int areaWidth, int areaHeight);

// What a window's frame (title bar and borders) adds to its drawable area, in window units.
struct FrameSize {
    int width = 0, height = 0;
};

struct WindowZoom {
    int scale = 1;
    std::optional<std::string> notice;  // why the zoom asked for was lowered, for the player
};

// The zoom a window opens at on a screen whose usable part (the screen less its panels and
// docks) is that large: the zoom asked for while the window and its frame fit there, or else,
// and by default, the largest whole zoom that does, never below 1. A window larger than the
// screen is never what anyone wants: its title bar is out of reach, and at the top zooms its
// buffers alone take hundreds of megabytes.
WindowZoom windowZoom(std::optional<int> asked, int usableWidth, int usableHeight,
                      FrameSize frame = {});

// Where the picture goes in a drawable area of that many pixels: the largest whole multiple
// that fits, centred, black around it, so every picture pixel is the same square block and
// nothing is ever smoothed. An area too small even for 1:1 gets the whole picture shrunk to
// fit, keeping its shape, rather than a cropped one.
PixelRect fitPicture(int areaWidth, int areaHeight);

}  // namespace rymd
