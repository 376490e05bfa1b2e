#include "IconPicture.h"

#include <algorithm>
#include <memory>

#include "state/Shapes.h"
#include "screen/DrawPen.h"
#include "machine/Framebuffer.h"
#include "screen/TitlePicture.h"

namespace rymd {
namespace {

// A picture cut out of the game's screen: colour numbers, `width` x `height`.
struct Cutout {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Player 1's ship, unshielded, nose up and to the right, cut to the pixels it sets.
Cutout shipCutout() {
    auto fb = std::make_unique<Framebuffer>();
    DrawPen pen;
    pen.run(*fb, turnPenText(45));
    pen.run(*fb, placePenText(320, 240));
    pen.run(*fb, "C7");
    pen.run(*fb, shipShapeText);
    int left = Framebuffer::width, right = -1, top = Framebuffer::height, bottom = -1;
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            if (fb->at(x, y) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Cutout cut{.width = right - left + 1, .height = bottom - top + 1, .pixels = {}};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) cut.pixels.push_back(fb->at(x, y));
    }
    return cut;
}

// The first letter of the title, R, one pixel a text cell across and two down, as the cells
// are twice as tall as wide on the screen.
Cutout titleLetterCutout() {
    const TitlePicture title = titlePicture();
    int top = -1, left = -1;
    for (int r = 1; r < static_cast<int>(title.size()) && top < 0; ++r) {
        for (int c = 1; c < static_cast<int>(title[r].size()); ++c) {
            if (title[r][c] != 0) {
                top = r;
                left = c;
                break;
            }
        }
    }
    // The letter's stem starts its top row, so the leftmost lit cell there is its corner.
    constexpr int cells = 8;
    Cutout cut{.width = cells, .height = 2 * cells, .pixels = {}};
    for (int r = 0; r < cells; ++r) {
        for (int copy = 0; copy < 2; ++copy) {
            for (int c = 0; c < cells; ++c) {
                const float colour = title[top + r][left + c];
                cut.pixels.push_back(static_cast<std::uint8_t>(colour));
            }
        }
    }
    return cut;
}

// `cut` at the largest whole zoom that leaves a margin of at least one zoomed pixel (or at one
// pixel a pixel if none does), centred on the black of the screen.
IconPicture zoomedOnto(const Cutout& cut, int size) {
    const int longest = std::max(cut.width, cut.height);
    int zoom = 1;
    while ((zoom + 1) * (longest + 2) <= size) ++zoom;
    IconPicture icon{.size = size, .pixels = std::vector<std::uint8_t>(size * size, 0)};
    const int left = (size - zoom * cut.width) / 2;
    const int top = (size - zoom * cut.height) / 2;
    for (int y = 0; y < zoom * cut.height; ++y) {
        for (int x = 0; x < zoom * cut.width; ++x) {
            icon.pixels[(top + y) * size + left + x] =
                cut.pixels[(y / zoom) * cut.width + x / zoom];
        }
    }
    return icon;
}

}  // namespace

IconPicture iconPicture(int size) {
    const Cutout ship = shipCutout();
    if (size >= std::max(ship.width, ship.height) + 2) return zoomedOnto(ship, size);
    return zoomedOnto(titleLetterCutout(), size);
}

}  // namespace rymd
