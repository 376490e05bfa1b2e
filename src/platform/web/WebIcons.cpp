// Writes the site's icon, the menu's icon drawn by the game's own pen, as an SVG file:
// web-icons FILE.svg. Every game pixel is a square, so the browser draws it sharp at any
// size the manifest, the tab or an installed app asks for. Run by the web build under Node.
#include <cstdio>
#include <string>

#include "icons/IconPicture.h"
#include "machine/Framebuffer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-icons FILE.svg\n");
        return 2;
    }
    // Large enough for the ship itself, not the small sizes' letter.
    const rymd::IconPicture icon = rymd::iconPicture(256);
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 256 256\" "
        "shape-rendering=\"crispEdges\">\n";
    // One rectangle a run of a colour along a row; the black field is the background.
    svg += "<rect width=\"256\" height=\"256\" fill=\"#000000\"/>\n";
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size;) {
            const int colour = icon.at(x, y) & 15;
            int end = x + 1;
            while (end < icon.size && (icon.at(end, y) & 15) == colour) ++end;
            const rymd::Rgb c = rymd::palette[colour];
            if (c.r != 0 || c.g != 0 || c.b != 0) {
                char rect[128];
                std::snprintf(rect, sizeof rect,
                              "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" "
                              "fill=\"#%02x%02x%02x\"/>\n",
                              x, y, end - x, c.r, c.g, c.b);
                svg += rect;
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(svg.data(), 1, svg.size(), out) != svg.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "web-icons: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
