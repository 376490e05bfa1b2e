#pragma once

#include <cstdint>
#include <vector>

namespace rymd {

// A square picture in the game's colour numbers, one byte a pixel, row after row.
struct IconPicture {
    int size = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[y * size + x]; }
};

// The menu icon at `size` x `size` pixels, drawn by the game's own pen and font: player 1's
// ship on the black of the playing field, every game pixel a whole square of icon pixels.
// Sizes too small for the ship at one pixel a pixel get the title's block letter R instead.
IconPicture iconPicture(int size);

}  // namespace rymd
