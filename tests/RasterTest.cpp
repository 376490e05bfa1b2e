#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <span>

#include "screen/Raster.h"
#include "support/Golden.h"

namespace rymd {
namespace {

using test::regionText;

// The unclipped walk, one step at a time from the first end point: what the clipped line
// must match pixel for pixel wherever it is on the screen.
void referenceLine(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const long dx = std::labs(long{x1} - x0), dy = std::labs(long{y1} - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    const bool xMajor = dx >= dy;
    const long major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    for (long i = 0; i <= major; ++i) {
        const long along = i, across = (2 * i * minor + major - 1) / (2 * (major ? major : 1));
        const long x = x0 + sx * (xMajor ? along : across);
        const long y = y0 + sy * (xMajor ? across : along);
        if (Framebuffer::contains(static_cast<int>(x), static_cast<int>(y))) {
            fb.pixels[y * Framebuffer::width + x] = colour;
        }
    }
}

TEST(DrawLine, ClippedLinesSetExactlyTheVisiblePixelsOfTheWholeLine) {
    const struct {
        int x0, y0, x1, y1;
    } lines[] = {
        {-1000, 5, 2000, 300}, {700, -50, -90, 500}, {320, -4000, 330, 4000},
        {-3, -3, 5, 5},        {639, 479, 700, 600}, {10, 470, 30, 490},
        {-100, 200, -10, 210}, {0, 0, 639, 479},     {600, 10, 660, 11},
        {5, 5, 5, 5},          {100, 100, 97, 90},   {-16777216, 0, 16777216, 479},
        {639, 479, 0, 0},      {0, 479, 639, 0},     {0, 0, 639, 0},
        {0, 0, 0, 479},        {639, 0, 160, 479},   {0, 0, 479, 479},
        {1, 478, 638, 1},
    };
    for (const auto& l : lines) {
        auto expected = std::make_unique<Framebuffer>();
        auto actual = std::make_unique<Framebuffer>();
        referenceLine(*expected, l.x0, l.y0, l.x1, l.y1, 9);
        drawLine(*actual, l.x0, l.y0, l.x1, l.y1, 9);
        EXPECT_TRUE(expected->pixels == actual->pixels)
            << "line (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ")";
    }
}

// Lines with both ends on the screen take a walk of their own, straight and diagonal ones
// apart again: every direction and slope from the centre and the corners must match.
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
                referenceLine(*expected, s.x, s.y, x1, y1, 3);
                drawLine(*actual, s.x, s.y, x1, y1, 3);
                ASSERT_TRUE(std::ranges::equal(rows(*expected), rows(*actual)))
                    << "line (" << s.x << "," << s.y << ")-(" << x1 << "," << y1 << ")";
                std::ranges::fill(rows(*expected), 0);
                std::ranges::fill(rows(*actual), 0);
            }
        }
    }
}

TEST(DrawLine, BothEndPointsAreSet) {
    auto fb = std::make_unique<Framebuffer>();
    drawLine(*fb, 2, 1, 8, 4, 5);
    EXPECT_EQ(regionText(*fb, {0, 0, 10, 6}),
              "..........\n"
              "..55......\n"
              "....55....\n"
              "......55..\n"
              "........5.\n"
              "..........\n");
}

TEST(DrawCircle, OutlineOfRadiusThree) {
    auto fb = std::make_unique<Framebuffer>();
    drawCircleOutline(*fb, 4, 4, 3, 2);
    EXPECT_EQ(regionText(*fb, {0, 0, 9, 9}),
              ".........\n"
              "...222...\n"
              "..2...2..\n"
              ".2.....2.\n"
              ".2.....2.\n"
              ".2.....2.\n"
              "..2...2..\n"
              "...222...\n"
              ".........\n");
}

TEST(DrawCircle, RadiusZeroIsTheCentreAndCirclesOffTheEdgeAreClipped) {
    auto fb = std::make_unique<Framebuffer>();
    drawCircleOutline(*fb, 10, 10, 0, 4);
    EXPECT_EQ(test::litPixels(*fb), 1);
    EXPECT_EQ(fb->at(10, 10), 4);

    fb = std::make_unique<Framebuffer>();
    for (int r = 1; r <= 50; ++r) drawCircleOutline(*fb, 640, 480, r, 4);
    for (int r = 1; r <= 50; ++r) drawCircleOutline(*fb, -20, -20, r, 4);
    EXPECT_GT(test::litPixels(*fb), 0);
    drawCircleOutline(*fb, 300, 300, -1, 4);  // nothing, and no fault
}

TEST(DrawCircle, CirclesAtTheEdgesSetTheirPointsThatLieOnTheScreen) {
    // Circles whose outline just reaches each edge, or stops a pixel short of it, or crosses
    // it by one: wholly on the screen they are drawn without a test a point, and the last
    // pixel row and column must be where the clipped ones put them.
    for (const int r : {0, 1, 3, 17, 50, 239, 240, 479}) {
        for (const int slack : {-1, 0, 1}) {
            const int near = r + slack, farX = 639 - r - slack, farY = 479 - r - slack;
            for (const auto& [cx, cy] : {std::pair{near, near},
                                         {farX, near},
                                         {near, farY},
                                         {farX, farY},
                                         {320, near},
                                         {320, farY}}) {
                auto fb = std::make_unique<Framebuffer>();
                drawCircleOutline(*fb, cx, cy, r, 9);
                auto expected = std::make_unique<Framebuffer>();
                forEachCirclePoint(cx, cy, r, [&](int x, int y) {
                    if (Framebuffer::contains(x, y)) expected->pixels[y * 640 + x] = 9;
                });
                ASSERT_TRUE(fb->pixels == expected->pixels)
                    << "radius " << r << " at " << cx << ", " << cy;
            }
        }
    }
    auto fb = std::make_unique<Framebuffer>();
    // As far off as the game's 16-bit positions go, with a radius to match: nothing, no fault.
    for (const int far : {-32768, 32767}) drawCircleOutline(*fb, far, far, 30000, 9);
}

}  // namespace
}  // namespace rymd
