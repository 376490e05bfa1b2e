#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/PictureFit.h"
#include "machine/Framebuffer.h"

namespace rymd {

// The sixteen colours as the words of the pixels drawn into, in whatever layout those take.
using ColourWords = std::array<std::uint32_t, 16>;

// Pixels of 32 bits in rows `pitch` bytes apart, such as a window's surface.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    std::size_t pitch = 0;
    int width = 0, height = 0;
};

// Draws `part` of the picture (in picture pixels) into a target that shows the whole picture
// at `fit`, and says which of the target's pixels that took. Each target pixel takes the
// colour of the picture pixel it falls on, so at a whole zoom every picture pixel is an exact
// square block and a part drawn alone matches the same part of the picture drawn whole.
PixelRect drawPicturePart(const Framebuffer& picture, PixelRect part, PixelRect fit,
                          const ColourWords& colours, const PixelTarget& target);

// Paints all of the target outside `fit` in one colour: the borders round the picture.
void fillAroundPicture(PixelRect fit, std::uint32_t colour, const PixelTarget& target);

}  // namespace rymd
