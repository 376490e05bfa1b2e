/*
 * Expands a framebuffer of arbitrary bytes into padded 32-bit rows and checks each word against
 * the palette entry picked by the byte's low four bits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/common/PictureExpand.h"

namespace rymd {
namespace {

TEST(PictureExpand, EveryColourAndAnyByteComeOutAsTheirPaletteWords) {
    auto picture = std::make_unique<Framebuffer>();
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        // 37 is odd, so any 256 neighbouring pixels in a row hold 256 different bytes; row 1
        // starts at 129, not 0.
        picture->pixels[i] = static_cast<std::uint8_t>(i * 37 + i / 640);  // every byte value
    }
    // Rows padded as a texture's may be, with a guard word after each row.
    constexpr std::size_t pitchWords = Framebuffer::width + 3;
    std::vector<std::uint32_t> out(pitchWords * Framebuffer::height, 0xDEADBEEF);
    // The pitch goes in as bytes, though the checks below index by words.
    expandToXrgb(*picture, out.data(), pitchWords * sizeof(std::uint32_t));
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            const Rgb c = palette[picture->at(x, y) & 15];
            const std::uint32_t want = std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
            ASSERT_EQ(out[y * pitchWords + x], want) << x << "," << y;
        }
        ASSERT_EQ(out[y * pitchWords + Framebuffer::width], 0xDEADBEEF) << "row " << y;
    }
}

}  // namespace
}  // namespace rymd
