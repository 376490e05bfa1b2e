#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "screen/Framebuffer.h"

namespace rymd::bench {

// The palette as 32-bit 0x00RRGGBB words, the layout of an XRGB8888 streaming texture.
inline constexpr std::array<std::uint32_t, 16> xrgbPalette = [] {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] =
            std::uint32_t{palette[i].r} << 16 | std::uint32_t{palette[i].g} << 8 | palette[i].b;
    }
    return words;
}();

// Expands the indexed picture into `out` (width x height words, row after row): what a window
// does once a frame before handing the picture to the display. Only the low four bits of an
// index name a colour, so no byte can read outside the palette.
inline void expandToXrgb(const Framebuffer& picture, std::uint32_t* out) {
    const std::uint8_t* in = picture.pixels.data();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) out[i] = xrgbPalette[in[i] & 15];
}

}  // namespace rymd::bench
