#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>

#include "screen/Raster.h"

// Lines with both ends on the screen take their own walk, with straight and diagonal lines
// apart again. Every direction and slope from a few starting points, the screen's corners among
// them, must set exactly the pixels of the plain step-by-step walk.
namespace rymd {
namespace {

void plainWalk(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    for (int i = 0; i <= major; ++i) {
        const int across = (2 * i * minor + major - 1) / (2 * (major ? major : 1));
        const int x = x0 + sx * (xMajor ? i : across), y = y0 + sy * (xMajor ? across : i);
        fb.pixels[y * Framebuffer::width + x] = colour;
    }
}

TEST(DrawLineOnScreen, EveryDirectionAndSlopeSetsThePixelsOfThePlainWalk) {
    const struct { int x, y; } starts[] = {{320, 240}, {0, 0}, {639, 479}, {639, 0}, {0, 479}};
    constexpr int reach = 16;  // every slope of up to 16 pixels each way
    auto expected = std::make_unique<Framebuffer>();
    auto actual = std::make_unique<Framebuffer>();
    for (const auto& s : starts) {
        // Only the rows a line can reach are compared and cleared, which keeps this quick.
        const int top = std::max(0, s.y - reach),
                  bottom = std::min(Framebuffer::height, s.y + reach + 1);
        const auto rows = [&](Framebuffer& fb) {
            return std::span(fb.pixels).subspan(top * Framebuffer::width,
                                                (bottom - top) * Framebuffer::width);
        };
        for (int dx = -reach; dx <= reach; ++dx) {
            for (int dy = -reach; dy <= reach; ++dy) {
                const int x1 = s.x + dx, y1 = s.y + dy;
                if (!Framebuffer::contains(x1, y1)) continue;
                plainWalk(*expected, s.x, s.y, x1, y1, 3);
                drawLine(*actual, s.x, s.y, x1, y1, 3);
                ASSERT_TRUE(std::ranges::equal(rows(*expected), rows(*actual)))
                    << "line (" << s.x << "," << s.y << ")-(" << x1 << "," << y1 << ")";
                std::ranges::fill(rows(*expected), 0);
                std::ranges::fill(rows(*actual), 0);
            }
        }
    }
}

TEST(DrawLineOnScreen, LinesAcrossTheWholeScreen) {
    const struct {
        int x0, y0, x1, y1;
    } lines[] = {
        {0, 0, 639, 479}, {639, 479, 0, 0},   {0, 479, 639, 0}, {0, 0, 639, 0},
        {0, 0, 0, 479},   {639, 0, 160, 479}, {0, 0, 479, 479}, {1, 478, 638, 1},
    };
    for (const auto& l : lines) {
        auto expected = std::make_unique<Framebuffer>();
        auto actual = std::make_unique<Framebuffer>();
        plainWalk(*expected, l.x0, l.y0, l.x1, l.y1, 12);
        drawLine(*actual, l.x0, l.y0, l.x1, l.y1, 12);
        EXPECT_TRUE(expected->pixels == actual->pixels)
            << "line (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ")";
    }
}

}  // namespace
}  // namespace rymd
