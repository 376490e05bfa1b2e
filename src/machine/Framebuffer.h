#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace rymd {

// The whole picture: one palette index a pixel, row after row from the top left. Front ends
// expand it through the palette; the game never sees a colour, only its number.
struct Framebuffer {
    static constexpr int width = 640;
    static constexpr int height = 480;

    std::array<std::uint8_t, std::size_t{width} * height> pixels{};

    std::uint8_t at(int x, int y) const { return pixels[y * width + x]; }
    static bool contains(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }
};

struct Rgb {
    std::uint8_t r, g, b;
};

// The standard 16-colour palette, in the order the colour numbers count.
inline constexpr std::array<Rgb, 16> palette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace rymd
