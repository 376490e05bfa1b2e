#pragma once

namespace rymd {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest whole zoom at which the 640 x 480 picture fits an area, and at least 1.
int largestWholeScale(int areaWidth, int areaHeight);

// Where the picture goes in a drawable area of that many pixels: the largest whole multiple
// that fits, centred, black around it, so every picture pixel is the same square block and
// nothing is ever smoothed. An area too small even for 1:1 gets the whole picture shrunk to
// fit, keeping its shape, rather than a cropped one.
PixelRect fitPicture(int areaWidth, int areaHeight);

}  // namespace rymd
