#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdl/PictureFit.h"

namespace rymd {
namespace {

TEST(PictureFit, LargestWholeScaleThatFits) {
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {
        {640, 480, 1},   {1279, 959, 1},  {1280, 960, 2},  {1280, 1024, 2},
        {1920, 1050, 2}, {2560, 1400, 2}, {2560, 1440, 3}, {3840, 2160, 4},
        {5120, 480, 1},  {320, 200, 1},   {0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largestWholeScale(c.w, c.h), c.scale) << c.w << " x " << c.h;
    }
}

TEST(PictureFit, WindowZoomNeverOutgrowsTheUsableScreen) {
    struct Case {
        std::optional<int> asked;
        int w, h;
        FrameSize frame;
        int scale;
        const char* notice;  // nullptr: none
    };
    const Case cases[] = {
        // Not asked: the largest that fits, silently.
        {std::nullopt, 1920, 1050, {}, 2, nullptr},
        {std::nullopt, 1280, 960, {0, 30}, 1, nullptr},  // 2x and a title bar would not fit
        {std::nullopt, 320, 200, {}, 1, nullptr},
        // Asked and fitting: as asked, even exactly to the pixel.
        {2, 1280, 1024, {}, 2, nullptr},
        {2, 1280, 960, {}, 2, nullptr},
        {1, 320, 200, {}, 1, nullptr},  // 1 is the least there is: never "lowered" to itself
        {3, 3840, 2160, {4, 30}, 3, nullptr},
        // Asked too large: the largest that fits, and the player is told.
        {3, 1280, 1024, {}, 2, "--scale 3 does not fit the screen (1280 x 1024 usable); using 2"},
        {16, 1920, 1080, {}, 2, "--scale 16 does not fit the screen (1920 x 1080 usable); using 2"},
        {2,
         1280,
         960,
         {2, 28},
         1,
         "--scale 2 does not fit the screen (1280 x 960 usable, less 2 x 28 for the window's "
         "frame); using 1"},
        {2, 800, 570, {}, 1, "--scale 2 does not fit the screen (800 x 570 usable); using 1"},
        {4, 0, 0, {}, 1, "--scale 4 does not fit the screen (0 x 0 usable); using 1"},
    };
    for (const Case& c : cases) {
        const WindowZoom zoom = windowZoom(c.asked, c.w, c.h, c.frame);
        const std::string label = (c.asked ? std::to_string(*c.asked) : "default") + " on " +
                                  std::to_string(c.w) + " x " + std::to_string(c.h);
        EXPECT_EQ(zoom.scale, c.scale) << label;
        if (c.notice) {
            EXPECT_EQ(zoom.notice, std::optional<std::string>(c.notice)) << label;
        } else {
            EXPECT_EQ(zoom.notice, std::nullopt) << label;
        }
    }
}

TEST(PictureFit, WholeMultipleCentredOnBlack) {
    struct Case {
        int w, h;
        PixelRect where;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {641, 481, {0, 0, 640, 480}},        // odd spare pixel goes right and below
        {1920, 1080, {320, 60, 1280, 960}},  // full HD: 2x, bars all round
        {1300, 970, {10, 5, 1280, 960}},
        {1000, 2000, {180, 760, 640, 480}},   // tall window: never stretched
        {2560, 1600, {320, 80, 1920, 1440}},  // high-density drawable: 3x
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitPicture(c.w, c.h), c.where) << c.w << " x " << c.h;
    }
}

TEST(PictureFit, TooSmallAWindowShrinksTheWholePictureKeepingItsShape) {
    struct Case {
        int w, h;
        PixelRect where;
    };
    const Case cases[] = {
        {320, 480, {0, 120, 320, 240}},
        {640, 240, {160, 0, 320, 240}},
        {600, 479, {0, 14, 600, 450}},
        {0, 0, {0, 0, 1, 1}},  // a window minimised to nothing must not divide by zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitPicture(c.w, c.h), c.where) << c.w << " x " << c.h;
    }
}

}  // namespace
}  // namespace rymd
