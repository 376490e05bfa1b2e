/*
 * Pins down how two pictures of palette pixels are compared in tiles of 16 x 16, so that only
 * changed parts need sending. findChangedTiles compares two buffers and gives rectangles, joining
 * changed neighbours within a row of tiles but not between rows. ShownPicture keeps the last frame
 * it took and reports what differs in the next; while it holds none, it reports the whole frame.
 * Hand-worked cases come first, then random frames checked pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/sdl/ChangedTiles.h"

namespace rymd {

// Named in failures as x, y, width, height (gtest finds it beside the type).
void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

TEST(ChangedTiles, RunsOfTheTilesThatHoldAChange) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::pair<int, int>> changed;  // pixels, x and y
        std::vector<PixelRect> runs;
    };
    // Pixel (x, y) lies in tile (x / 16, y / 16): (20, 31) is in column 1, row 1, so its run
    // starts at 16, 16. For (39, 19) in a 40 x 20 picture the tile starts at 32, 16 and only 8 x 4
    // pixels of it remain. The order of runs counts too: by row of tiles, then left to right.
    const std::vector<Case> cases = {
        {"nothing changed", 48, 32, {}, {}},
        {"one pixel in the top left corner tile", 48, 32, {{0, 0}}, {{0, 0, 16, 16}}},
        {"one pixel in the bottom right corner tile", 48, 32, {{47, 31}}, {{32, 16, 16, 16}}},
        {"the last pixel of a tile, not the next tile", 48, 32, {{15, 15}}, {{0, 0, 16, 16}}},
        {"across a tile corner: each side its own tile",
         48,
         32,
         {{15, 15}, {16, 16}},
         {{0, 0, 16, 16}, {16, 16, 16, 16}}},
        {"across a tile edge in a row: one run", 48, 32, {{15, 3}, {16, 3}}, {{0, 0, 32, 16}}},
        {"a line across the width: one run",
         48,
         32,
         {{1, 20}, {25, 20}, {46, 20}},
         {{0, 16, 48, 16}}},
        {"two tiles apart in a row: two runs",
         48,
         32,
         {{2, 2}, {40, 9}},
         {{0, 0, 16, 16}, {32, 0, 16, 16}}},
        {"down a column: a run in each row of tiles",
         48,
         32,
         {{20, 0}, {20, 31}},
         {{16, 0, 16, 16}, {16, 16, 16, 16}}},
        {"tiles cut short at the right and bottom edges", 40, 20, {{39, 19}}, {{32, 16, 8, 4}}},
        {"a picture narrower than a tile", 5, 3, {{4, 2}}, {{0, 0, 5, 3}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> shown(static_cast<std::size_t>(c.width * c.height), 3);
        std::vector<std::uint8_t> next = shown;
        for (const auto& [x, y] : c.changed) next[static_cast<std::size_t>(y * c.width + x)] = 9;
        std::vector<PixelRect> runs = {{1, 2, 3, 4}};  // replaced, not added to
        findChangedTiles(shown.data(), next.data(), c.width, c.height, runs);
        EXPECT_EQ(runs, c.runs) << c.what;
    }
}

// 64 tiles a row, each changed, are one run; one more column is refused, not misread.
TEST(ChangedTiles, TheWidestPictureChangedWhole) {
    // 20 rows of pixels make one full row of tiles and one only 4 high, hence two runs.
    const std::vector<std::uint8_t> shown(1024 * 20, 3);
    const std::vector<std::uint8_t> next(1024 * 20, 9);
    std::vector<PixelRect> runs;
    findChangedTiles(shown.data(), next.data(), 1024, 20, runs);
    EXPECT_EQ(runs, (std::vector<PixelRect>{{0, 0, 1024, 16}, {0, 16, 1024, 4}}));

    // Both arguments are the same buffer, so a difference in content cannot be what causes the
    // exception.
    const std::vector<std::uint8_t> wider(1025 * 2);
    EXPECT_THROW(findChangedTiles(wider.data(), wider.data(), 1025, 2, runs),
                 std::invalid_argument);
}

// The shown picture follows frames of scattered small changes, as play makes them: after
// each, it is the frame exactly, every changed pixel lies in a run, and every tile of a run
// holds a change, so nothing is missed and nothing unchanged is sent.
TEST(ChangedTiles, ShownPictureFollowsFramesAndReportsExactlyTheirChangedTiles) {
    ShownPicture shown;
    EXPECT_FALSE(shown.valid());
    auto frame = std::make_unique<Framebuffer>();
    const Framebuffer& first = *frame;
    EXPECT_EQ(shown.take(first), (std::vector<PixelRect>{{0, 0, 640, 480}}));
    EXPECT_TRUE(shown.valid());
    EXPECT_TRUE(shown.take(first).empty());

    // The fixed seed gives the same frames on each run, so a failing step can be reproduced.
    std::mt19937 random(15);
    for (int step = 0; step < 200; ++step) {
        // The frame is about to be changed in place, so its old state is copied for the
        // comparisons below.
        auto before = std::make_unique<Framebuffer>(*frame);
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(random() % 640);
            const int y = static_cast<int>(random() % 480);
            // The random colour may equal the one already there, so the checks below compare
            // pixels and do not rely on the positions drawn.
            frame->pixels[static_cast<std::size_t>(y * 640 + x)] =
                static_cast<std::uint8_t>(random() % 16);
        }
        const std::vector<PixelRect> runs = shown.take(*frame);
        ASSERT_EQ(shown.picture().pixels, frame->pixels) << "step " << step;
        std::vector<bool> covered(640 * 480);
        for (const PixelRect& run : runs) {
            // 640 and 480 are multiples of 16, so no tile here is cut short and the loops stay
            // inside the frame.
            for (int left = run.x; left < run.x + run.w; left += tileSize) {
                bool differs = false;
                for (int y = run.y; y < run.y + run.h; ++y) {
                    for (int x = left; x < left + tileSize; ++x) {
                        const std::size_t at = static_cast<std::size_t>(y * 640 + x);
                        covered[at] = true;
                        differs |= before->pixels[at] != frame->pixels[at];
                    }
                }
                EXPECT_TRUE(differs) << "step " << step << ": tile at " << left << ", " << run.y;
            }
        }
        for (std::size_t at = 0; at < frame->pixels.size(); ++at) {
            if (before->pixels[at] != frame->pixels[at]) {
                ASSERT_TRUE(covered[at]) << "step " << step << ": pixel " << at % 640 << ", "
                                         << at / 640 << " changed outside every run";
            }
        }
    }

    // The frame has not changed since the last take; only forgetting makes the whole picture due
    // again.
    shown.forget();
    EXPECT_FALSE(shown.valid());
    EXPECT_EQ(shown.take(*frame), (std::vector<PixelRect>{{0, 0, 640, 480}}));
}

}  // namespace
}  // namespace rymd
