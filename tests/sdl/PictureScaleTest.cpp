#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/PictureFit.h"
#include "platform/sdl/PictureScale.h"

namespace rymd {
namespace {

constexpr std::uint32_t border = 0xDEADBEEF;  // never a colour below, so a missed pixel shows
constexpr std::uint32_t untouched = 0x01010101;

// Colour words unlike the palette's own, as a surface of another layout would hold them.
ColourWords colourWords() {
    ColourWords words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = 0x11000000u * static_cast<std::uint32_t>(i) + 0x00C0FFEEu;
    }
    return words;
}

std::unique_ptr<Framebuffer> busyPicture(int salt) {
    auto picture = std::make_unique<Framebuffer>();
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        picture->pixels[i] = static_cast<std::uint8_t>((i * 7 / 5 + i / 640 * 3 + salt) % 16);
    }
    return picture;
}

// A target with padded rows, as a surface's may be.
struct Target {
    Target(int w, int h) : words(static_cast<std::size_t>((w + 3) * h), untouched) {
        view = {words.data(), static_cast<std::size_t>(w + 3) * 4, w, h};
    }
    std::uint32_t at(int x, int y) const {
        return words[static_cast<std::size_t>(y * (view.width + 3) + x)];
    }
    std::vector<std::uint32_t> words;
    PixelTarget view;
};

// What every pixel of a window of that size must show: the picture pixel it falls on inside
// the fit, the border outside.
void expectWindow(const Target& target, const Framebuffer& picture, const ColourWords& colours,
                  const char* what) {
    const PixelRect fit = fitPicture(target.view.width, target.view.height);
    int wrong = 0;
    for (int y = 0; y < target.view.height; ++y) {
        for (int x = 0; x < target.view.width; ++x) {
            const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
            const std::uint32_t expected =
                inside ? colours[picture.at((x - fit.x) * 640 / fit.w, (y - fit.y) * 480 / fit.h)]
                       : border;
            if (target.at(x, y) != expected && wrong++ < 3) {
                ADD_FAILURE() << what << ": pixel " << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(PictureScale, AWindowDrawnWholeAndThenTileByTileShowsExactlyThePicture) {
    struct Case {
        int w, h;
    };
    // 1x, 2x and 3x exactly and with borders, and windows smaller than the picture.
    const Case cases[] = {{640, 480},   {1280, 960}, {1920, 1440}, {1000, 800},
                          {1301, 1001}, {320, 240},  {500, 200},   {100, 475}};
    const ColourWords colours = colourWords();
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h);
        Target target(c.w, c.h);
        const PixelRect fit = fitPicture(c.w, c.h);
        const auto first = busyPicture(0);
        fillAroundPicture(fit, border, target.view);
        const PixelRect drawn =
            drawPicturePart(*first, {0, 0, 640, 480}, fit, colours, target.view);
        EXPECT_EQ(drawn, fit) << what;
        expectWindow(target, *first, colours, (what + ", whole").c_str());

        // Every tile drawn alone over the first picture makes the second one exactly, each
        // in the target pixels it says.
        const auto second = busyPicture(5);
        for (int y = 0; y < 480; y += 16) {
            for (int x = 0; x < 640; x += 16) {
                const PixelRect tile =
                    drawPicturePart(*second, {x, y, 16, 16}, fit, colours, target.view);
                if (fit.w >= 640) {
                    const int zoom = fit.w / 640;
                    EXPECT_EQ(tile,
                              (PixelRect{fit.x + x * zoom, fit.y + y * zoom, 16 * zoom, 16 * zoom}))
                        << what;
                }
            }
        }
        expectWindow(target, *second, colours, (what + ", tile by tile").c_str());
    }
}

// A part of a new picture drawn alone over the old one makes the new picture, and every
// target pixel that changed lies in the rectangle the part says it took: that rectangle is
// all the window sends.
TEST(PictureScale, APartDrawnAloneMakesTheNewPictureWithinTheRectangleItSays) {
    struct Case {
        int w, h;
        PixelRect part;
    };
    const Case cases[] = {
        {1280, 960, {624, 16, 16, 8}},  {1000, 800, {0, 464, 32, 16}},
        {1920, 1440, {16, 16, 16, 16}}, {500, 200, {16, 16, 16, 16}},
        {500, 200, {624, 464, 16, 16}}, {100, 475, {48, 0, 16, 16}},
    };
    const ColourWords colours = colourWords();
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h) + ", part at " +
                                 std::to_string(c.part.x) + ", " + std::to_string(c.part.y);
        const PixelRect fit = fitPicture(c.w, c.h);
        const auto before = busyPicture(0);
        auto after = std::make_unique<Framebuffer>(*before);
        for (int y = c.part.y; y < c.part.y + c.part.h; ++y) {
            for (int x = c.part.x; x < c.part.x + c.part.w; ++x) {
                after->pixels[static_cast<std::size_t>(y * 640 + x)] ^= 8;
            }
        }
        Target old(c.w, c.h);
        fillAroundPicture(fit, border, old.view);
        drawPicturePart(*before, {0, 0, 640, 480}, fit, colours, old.view);
        Target target = old;
        target.view.pixels = target.words.data();
        const PixelRect drawn = drawPicturePart(*after, c.part, fit, colours, target.view);
        expectWindow(target, *after, colours, what.c_str());
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inside =
                    x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
                if (!inside) {
                    ASSERT_EQ(target.at(x, y), old.at(x, y)) << what << ": " << x << ", " << y;
                }
            }
        }
        for (int y = 0; y < c.h; ++y) {  // the padding past each row stays as it was
            ASSERT_EQ(target.words[static_cast<std::size_t>(y * (c.w + 3) + c.w)], untouched);
        }
    }
}

TEST(PictureScale, BordersFillAllButThePicture) {
    Target target(1000, 800);
    const PixelRect fit{180, 160, 640, 480};
    fillAroundPicture(fit, border, target.view);
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const bool inside = x >= 180 && x < 820 && y >= 160 && y < 640;
            ASSERT_EQ(target.at(x, y), inside ? untouched : border) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace rymd
