/*
 * Encodes a patterned picture with pngOf, reads it back through libpng's simplified API and
 * compares each pixel's RGB bytes with the palette.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "platform/common/PngImage.h"

namespace rymd {
namespace {

TEST(PngImage, DecodesToThePictureInThePalettesExactColours) {
    Framebuffer picture;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The remainder keeps each value a valid palette index, used unmasked below; pixel 640
        // gets (91 + 1) % 16 = 12.
        picture.pixels[i] = static_cast<std::uint8_t>((i / 7 + i / Framebuffer::width) % 16);
    }
    const auto png = pngOf(picture);
    ASSERT_TRUE(png.has_value());

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png->data(), png->size()), 0);
    EXPECT_EQ(image.width, static_cast<png_uint_32>(Framebuffer::width));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(Framebuffer::height));
    // Set between the two reads: the first fills in the file's own format, and both the buffer
    // size and the decoded layout follow this field.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);

    std::size_t wrong = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const Rgb want = palette[picture.pixels[i]];
        wrong += rgb[3 * i] != want.r || rgb[3 * i + 1] != want.g || rgb[3 * i + 2] != want.b;
    }
    EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace rymd
