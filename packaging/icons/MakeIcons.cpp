// Writes the menu icons as PNG files: make-icons DIR SIZE... leaves DIR/SIZE.png for each size.
// Run by the build, so the icons are always the game's own pixels and nothing binary is kept
// in the repository.
#include <png.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "IconPicture.h"
#include "machine/Framebuffer.h"

namespace {

bool writePng(const rymd::IconPicture& icon, const std::string& path) {
    std::vector<png_byte> rgb;
    rgb.reserve(icon.pixels.size() * 3);
    for (const std::uint8_t colour : icon.pixels) {
        const rymd::Rgb c = rymd::palette[colour & 15];
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(icon.size);
    image.height = static_cast<png_uint_32>(icon.size);
    image.format = PNG_FORMAT_RGB;
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    if (!written) std::fprintf(stderr, "make-icons: %s: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-icons DIR SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 1024) {
            std::fprintf(stderr, "make-icons: a size is 16 to 1024 pixels, not %s\n", argv[i]);
            return 2;
        }
        if (!writePng(rymd::iconPicture(size), dir + "/" + text + ".png")) return 1;
    }
    return 0;
}
