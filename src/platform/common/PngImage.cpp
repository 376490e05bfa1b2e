/*
 * Turns the picture's colour indices into RGB bytes and has libpng's simplified API encode them in
 * memory, by one call for the size and one for the bytes.
 */
#include "platform/common/PngImage.h"

#include <png.h>

#include <vector>

namespace rymd {

std::optional<std::string> pngOf(const Framebuffer& picture) {
    std::vector<png_byte> rgb(picture.pixels.size() * 3);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // The mask keeps the index within the sixteen colours.
        const Rgb colour = palette[picture.pixels[i] & 15];
        rgb[3 * i] = colour.r;
        rgb[3 * i + 1] = colour.g;
        rgb[3 * i + 2] = colour.b;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = Framebuffer::width;
    image.height = Framebuffer::height;
    image.format = PNG_FORMAT_RGB;
    // Asked once for the size, then written into a buffer of exactly that size.
    png_alloc_size_t size = 0;
    // With no buffer given, libpng only reports the size; a row stride of 0 means tightly packed
    // rows.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    bytes.resize(size);
    png_image_free(&image);
    return bytes;
}

}  // namespace rymd
