#include <gtest/gtest.h>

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
