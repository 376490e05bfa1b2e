#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/GifClip.h"
#include "platform/common/Recording.h"
#include "platform/headless/HeadlessRun.h"

namespace rymd {
namespace {

constexpr int width = Framebuffer::width;
constexpr int height = Framebuffer::height;

struct DecodedFrame {
    GifClip::Rect rect;
    int delay;  // hundredths; -1 without a graphics control block
    int disposal;
    int transparent;
    bool localColours;
};

struct Decoded {
    std::string version;
    int width = 0, height = 0;
    std::vector<Rgb> colours;  // the global table
    std::optional<int> loops;  // the NETSCAPE2.0 loop count
    std::vector<DecodedFrame> frames;
    Framebuffer last;  // every frame drawn in order, as a viewer shows the end
};

struct Source {
    const std::string& bytes;
    std::size_t at = 0;
};

int readSource(GifFileType* gif, GifByteType* into, int length) {
    auto& source = *static_cast<Source*>(gif->UserData);
    const std::size_t n =
        std::min(static_cast<std::size_t>(length), source.bytes.size() - source.at);
    std::copy_n(source.bytes.data() + source.at, n, into);
    source.at += n;
    return static_cast<int>(n);
}

// Decodes with giflib and draws every frame over the ones before it; `seen` gets the picture
// after each frame. Nothing when giflib refuses the bytes or a frame leaves the screen.
std::optional<Decoded> decode(
    const std::string& bytes,
    const std::function<void(std::size_t, const Framebuffer&)>& seen = {}) {
    Source source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readSource, &error);
    if (!gif) return std::nullopt;
    std::optional<Decoded> out;
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap) {
        out.emplace();
        out->version = bytes.substr(0, 6);
        out->width = gif->SWidth;
        out->height = gif->SHeight;
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            out->colours.push_back({c.Red, c.Green, c.Blue});
        }
        for (int i = 0; i < gif->ImageCount && out; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            for (int e = 0; e + 1 < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& block = image.ExtensionBlocks[e];
                const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
                if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                    std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
                    next.Bytes[0] == 1)
                    out->loops = next.Bytes[1] | next.Bytes[2] << 8;
            }
            GraphicsControlBlock control{0, false, -1, NO_TRANSPARENT_COLOR};
            DGifSavedExtensionToGCB(gif, i, &control);
            const GifImageDesc& d = image.ImageDesc;
            out->frames.push_back({{d.Left, d.Top, d.Width, d.Height},
                                   control.DelayTime,
                                   control.DisposalMode,
                                   control.TransparentColor,
                                   d.ColorMap != nullptr});
            if (d.Left < 0 || d.Top < 0 || d.Width < 1 || d.Height < 1 ||
                d.Left + d.Width > width || d.Top + d.Height > height) {
                out.reset();
                break;
            }
            for (int y = 0; y < d.Height; ++y) {
                std::memcpy(&out->last.pixels[(d.Top + y) * width + d.Left],
                            image.RasterBits + std::ptrdiff_t{y} * d.Width, d.Width);
            }
            if (seen) seen(static_cast<std::size_t>(i), out->last);
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

long long delaySum(const Decoded& gif) {
    long long sum = 0;
    for (const auto& frame : gif.frames) sum += frame.delay;
    return sum;
}

// A picture for every name: stripes, and a block whose place and colour say which picture.
Framebuffer pictureNamed(int id) {
    Framebuffer picture;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.pixels[y * width + x] = (x / 40 + y / 30) % 16;
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int px = 16 * id + x;
            const int py = 100 + 10 * (id % 7) + y;
            picture.pixels[py * width + px] = static_cast<std::uint8_t>(1 + id % 15);
        }
    }
    return picture;
}

bool samePicture(const Framebuffer& a, const Framebuffer& b) {
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if ((a.pixels[i] & 15) != (b.pixels[i] & 15)) return false;
    }
    return true;
}

TEST(GifClip, TheGifHasThePaletteAsItsOneColourTableAndLoopsForever) {
    GifClip clip(60);
    clip.add(0, pictureNamed(1));
    clip.add(1, pictureNamed(2));
    const auto bytes = clip.finish();
    ASSERT_TRUE(bytes.has_value()) << clip.error();
    const auto gif = decode(*bytes);
    ASSERT_TRUE(gif.has_value());

    EXPECT_EQ(gif->version, "GIF89a");
    EXPECT_EQ(gif->width, width);
    EXPECT_EQ(gif->height, height);
    ASSERT_EQ(gif->colours.size(), palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        EXPECT_EQ(gif->colours[i].r, palette[i].r) << i;
        EXPECT_EQ(gif->colours[i].g, palette[i].g) << i;
        EXPECT_EQ(gif->colours[i].b, palette[i].b) << i;
    }
    EXPECT_EQ(gif->loops, 0);
    ASSERT_EQ(gif->frames.size(), 2u);
    for (const auto& frame : gif->frames) {
        EXPECT_FALSE(frame.localColours);
        EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
        EXPECT_EQ(frame.transparent, NO_TRANSPARENT_COLOR);
    }
}

// Random rectangles of random colours, one burst a tick, so that every frame changes a
// different part of the picture, edges and corners included.
struct Scribbler {
    std::uint32_t state = 12345;
    Framebuffer picture;

    int next(int below) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(below));
    }
    void step() {
        for (int n = next(3) + 1; n > 0; --n) {
            const int w = 1 + next(next(2) ? 4 : width);
            const int h = 1 + next(next(2) ? 4 : height);
            const int x = next(width - w + 1);
            const int y = next(height - h + 1);
            const auto colour = static_cast<std::uint8_t>(next(16));
            for (int row = y; row < y + h; ++row) {
                std::fill_n(&picture.pixels[row * width + x], w, colour);
            }
        }
        // The rectangles may all have been there already; a picture the same as the one
        // before would rightly make no frame.
        picture.pixels[next(width * height)] ^= 1;
    }
};

TEST(GifClip, EveryFrameDrawnOverTheOnesBeforeIsThePictureOfItsTick) {
    // At 30 ticks a second a tick lasts over 2 hundredths, so every picture is a frame.
    GifClip clip(30);
    Scribbler run;
    for (int tick = 0; tick < 300; ++tick) {
        run.step();
        clip.add(tick, run.picture);
    }
    const auto bytes = clip.finish();
    ASSERT_TRUE(bytes.has_value()) << clip.error();

    Scribbler replay;
    std::size_t wrong = 0;
    const auto gif = decode(*bytes, [&](std::size_t, const Framebuffer& shown) {
        replay.step();
        wrong += !samePicture(shown, replay.picture);
    });
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->frames.size(), 300u);
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(samePicture(gif->last, run.picture));
}

TEST(GifClip, AFrameAfterTheFirstHoldsOnlyTheRectangleThatChanged) {
    struct Point {
        int x, y;
    };
    const struct {
        const char* what;
        std::vector<Point> changed;  // empty: every pixel
        GifClip::Rect rect;
    } cases[] = {
        {"the top left pixel", {{0, 0}}, {0, 0, 1, 1}},
        {"the bottom right pixel", {{639, 479}}, {639, 479, 1, 1}},
        {"one pixel inside", {{320, 200}}, {320, 200, 1, 1}},
        {"two pixels far apart", {{10, 20}, {300, 5}}, {10, 5, 291, 16}},
        {"a pixel on each edge", {{0, 240}, {639, 10}, {100, 0}, {50, 479}}, {0, 0, 640, 480}},
        {"every pixel", {}, {0, 0, 640, 480}},
    };
    for (const auto& c : cases) {
        const Framebuffer before = pictureNamed(3);
        Framebuffer after = before;
        auto change = [&](int x, int y) {
            auto& pixel = after.pixels[y * width + x];
            pixel = static_cast<std::uint8_t>((pixel + 1) & 15);
        };
        if (c.changed.empty()) {
            for (int i = 0; i < width * height; ++i) change(i % width, i / width);
        }
        for (const auto& p : c.changed) change(p.x, p.y);
        GifClip clip(30);
        clip.add(0, before);
        clip.add(1, after);
        const auto bytes = clip.finish();
        ASSERT_TRUE(bytes.has_value()) << c.what << ": " << clip.error();
        const auto gif = decode(*bytes);
        ASSERT_TRUE(gif.has_value()) << c.what;
        ASSERT_EQ(gif->frames.size(), 2u) << c.what;
        const auto& first = gif->frames[0].rect;
        EXPECT_EQ(first.left + first.top, 0) << c.what;
        EXPECT_EQ(first.width * first.height, width * height) << c.what;
        const auto& r = gif->frames[1].rect;
        EXPECT_EQ(r.left, c.rect.left) << c.what;
        EXPECT_EQ(r.top, c.rect.top) << c.what;
        EXPECT_EQ(r.width, c.rect.width) << c.what;
        EXPECT_EQ(r.height, c.rect.height) << c.what;
        EXPECT_TRUE(samePicture(gif->last, after)) << c.what;
    }
}

// Which pictures become frames, and for how long, when pictures come faster than a frame may
// change, stand still, or stand longer than a frame's delay can say.
TEST(GifClip, PicturesBecomeFramesOfAtLeastTwoHundredthsInRealTime) {
    struct Shown {
        std::int64_t from, to;  // handed in at every tick from..to
        int picture;
    };
    struct Frame {
        int picture;
        int delay;
    };
    const struct {
        const char* what;
        int fps;
        std::vector<Shown> shown;
        std::vector<Frame> frames;
    } cases[] = {
        {"a picture that never changes is one frame", 60, {{0, 99, 1}}, {{1, 167}}},
        {"a tick gap holds the picture", 30, {{0, 0, 1}, {10, 10, 2}}, {{1, 33}, {2, 4}}},
        {"at 30 fps every tick is a frame",
         30,
         {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}},
         {{1, 3}, {2, 4}, {3, 3}}},
        {"at 60 fps a picture too soon after a frame gives way to the next",
         60,
         {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}},
         {{1, 2}, {2, 3}, {4, 2}, {5, 2}}},
        {"a picture too soon shows once its time comes, in a gap",
         240,
         {{0, 0, 1}, {1, 1, 2}, {1000, 1000, 3}},
         {{1, 2}, {2, 415}, {3, 2}}},
        {"a change undone before its time came is never shown",
         240,
         {{0, 0, 1}, {1, 1, 2}, {2, 10, 1}},
         {{1, 5}}},
        {"the last picture takes the place of a frame too short before it",
         60,
         {{0, 9, 1}, {10, 10, 2}, {11, 11, 3}},
         {{1, 17}, {3, 3}}},
        {"a still over 655 s goes on in frames that change nothing",
         10,
         {{0, 0, 1}, {10000, 10000, 2}},
         {{1, 65535}, {1, 34465}, {2, 10}}},
        {"no frame of a long still is left under 2 hundredths",
         50,
         {{0, 0, 1}, {32768, 32768, 2}},
         {{1, 65534}, {1, 2}, {2, 2}}},
        {"a clip of one tick at 240 fps", 240, {{0, 0, 1}}, {{1, 2}}},
    };
    for (const auto& c : cases) {
        GifClip clip(c.fps);
        for (const auto& s : c.shown) {
            const Framebuffer picture = pictureNamed(s.picture);
            for (std::int64_t tick = s.from; tick <= s.to; ++tick) clip.add(tick, picture);
        }
        const auto bytes = clip.finish();
        ASSERT_TRUE(bytes.has_value()) << c.what << ": " << clip.error();
        std::vector<Framebuffer> seen;
        const auto gif =
            decode(*bytes, [&](std::size_t, const Framebuffer& shown) { seen.push_back(shown); });
        ASSERT_TRUE(gif.has_value()) << c.what;
        ASSERT_EQ(gif->frames.size(), c.frames.size()) << c.what;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(gif->frames[i].delay, c.frames[i].delay) << c.what << ", frame " << i;
            EXPECT_TRUE(samePicture(seen[i], pictureNamed(c.frames[i].picture)))
                << c.what << ", frame " << i;
        }
    }
}

TEST(GifClip, DelaysAddUpToTheRunsLengthWithoutDrift) {
    const struct {
        int fps;
        int ticks;
        int changeEvery;  // ticks between two changes of the picture
        double within;    // hundredths off ticks / fps at most
    } cases[] = {
        {60, 600, 1, 2.0},
        {60, 10000, 1, 2.0},
        {60, 10000, 7, 2.0},
        {50, 500, 1, 2.0},
        {30, 300, 1, 2.0},
        {30, 1000, 2, 2.0},
        {10, 100, 1, 2.0},
        {144, 3000, 1, 2.0},
        // A tick is under a hundredth: the last frame's 2 may all be past the end.
        {240, 2400, 1, 2.5},
        {240, 1001, 3, 2.5},
        {240, 20000, 1, 2.5},
    };
    for (const auto& c : cases) {
        GifClip clip(c.fps);
        Framebuffer picture;  // a dot crawling along the rows, as a ship would
        for (int tick = 0; tick < c.ticks; ++tick) {
            if (tick % c.changeEvery == 0) {
                const int x = tick % width;
                const int y = tick / width * 37 % height;
                auto& pixel = picture.pixels[y * width + x];
                pixel = static_cast<std::uint8_t>((pixel + 5) & 15);
            }
            clip.add(tick, picture);
        }
        const auto bytes = clip.finish();
        ASSERT_TRUE(bytes.has_value()) << c.fps << " fps: " << clip.error();
        const auto gif = decode(*bytes);
        ASSERT_TRUE(gif.has_value()) << c.fps << " fps";
        const double exact = 100.0 * c.ticks / c.fps;
        const long long sum = delaySum(*gif);
        // The run's rounded length, and at most the 2 hundredths of the last frame more.
        EXPECT_GE(sum, std::llround(exact)) << c.fps << " fps, " << c.ticks << " ticks";
        EXPECT_LE(sum, std::llround(exact) + 2) << c.fps << " fps, " << c.ticks << " ticks";
        EXPECT_NEAR(static_cast<double>(sum), exact, c.within)
            << c.fps << " fps, " << c.ticks << " ticks";
        int shortest = std::numeric_limits<int>::max();
        for (const auto& frame : gif->frames) shortest = std::min(shortest, frame.delay);
        EXPECT_GE(shortest, 2) << c.fps << " fps, " << c.ticks << " ticks";
        EXPECT_TRUE(samePicture(gif->last, picture)) << c.fps << " fps";
    }
}

TEST(GifClip, PixelsAreShownByTheirColourNumberAsEveryOutputShowsThem) {
    Framebuffer picture = pictureNamed(4);
    picture.pixels[0] = 0xF3;
    picture.pixels[width * height - 1] = 0x1E;
    GifClip clip(60);
    clip.add(0, picture);
    const auto bytes = clip.finish();
    ASSERT_TRUE(bytes.has_value()) << clip.error();
    const auto gif = decode(*bytes);
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->last.pixels[0], 3);
    EXPECT_EQ(gif->last.pixels[width * height - 1], 14);
    EXPECT_TRUE(samePicture(gif->last, picture));
}

TEST(GifClip, MisuseMakesNoClipOrIsIgnoredButNeverACorruptOne) {
    const auto made = [](int fps, const std::vector<std::pair<std::int64_t, int>>& shown) {
        GifClip clip(fps);
        for (const auto& [tick, id] : shown) clip.add(tick, pictureNamed(id));
        auto bytes = clip.finish();
        EXPECT_EQ(bytes.has_value(), clip.error().empty()) << fps << " fps";
        return bytes;
    };
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();

    for (const int fps : {0, 9, 241, -60, std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(made(fps, {{0, 1}, {1, 2}}).has_value()) << fps << " fps";
    }
    for (const int fps : {10, 240}) EXPECT_TRUE(made(fps, {{0, 1}, {1, 2}})) << fps << " fps";
    EXPECT_FALSE(made(60, {}).has_value()) << "no picture";
    EXPECT_FALSE(made(60, {{least, 1}, {huge, 2}})) << "a run longer than any clip";
    EXPECT_FALSE(made(60, {{0, 1}, {GifClip::maxTicks, 2}})) << "a run longer than any clip";

    // Ticks that do not come after the last one change nothing.
    const auto plain = made(30, {{0, 1}, {5, 2}, {9, 3}});
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(made(30, {{0, 1}, {5, 2}, {5, 4}, {3, 5}, {least, 6}, {9, 3}}), plain);
    // Any first tick will do: time counts from it.
    EXPECT_EQ(made(30, {{-100, 1}, {-95, 2}, {-91, 3}}), plain);
    EXPECT_EQ(made(30, {{huge - 9, 1}, {huge - 4, 2}, {huge, 3}}), plain);

    GifClip clip(30);
    clip.add(0, pictureNamed(1));
    const auto once = clip.finish();
    ASSERT_TRUE(once.has_value());
    clip.add(1, pictureNamed(2));
    EXPECT_FALSE(clip.finish().has_value()) << "a clip ends once";

    GifClip dropped(60);  // given up unfinished: nothing leaks, nothing breaks
    dropped.add(0, pictureNamed(1));
    dropped.add(1, pictureNamed(2));
}

// A picture known to repeat the last one handed in costs no look at it, and must make the
// clip add() makes of it: with a picture waiting for its 2 hundredths, one back to the frame
// shown, a first picture, and long holds that go on in frames of their own.
TEST(GifClip, APictureTakenUnreadAsTheLastOneMakesTheSameClip) {
    struct Step {
        std::int64_t tick;
        int id;
    };
    const struct {
        const char* what;
        int fps;
        std::vector<Step> steps;
    } cases[] = {
        {"held after a change", 60, {{0, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {40, 3}}},
        {"a waiting picture held", 240, {{0, 1}, {9, 2}, {10, 3}, {11, 3}, {12, 3}, {13, 3}}},
        {"back to the frame shown", 144, {{0, 1}, {5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 4}}},
        {"held for over a 16-bit delay", 10, {{0, 1}, {1, 1}, {7000, 1}, {7001, 2}, {7002, 2}}},
        {"held from the first picture", 30, {{5, 1}, {6, 1}, {7, 1}, {8, 2}}},
    };
    for (const auto& c : cases) {
        GifClip looked(c.fps);
        GifClip unread(c.fps);
        std::optional<int> last;
        for (const Step& step : c.steps) {
            const Framebuffer picture = pictureNamed(step.id);
            looked.add(step.tick, picture);
            if (last == step.id) {
                unread.addUnchanged(step.tick, picture);
            } else {
                unread.add(step.tick, picture);
            }
            last = step.id;
        }
        const auto expected = looked.finish();
        ASSERT_TRUE(expected.has_value()) << c.what;
        EXPECT_EQ(unread.finish(), expected) << c.what;
    }
}

// The headless platform tells a tick that only went on with a wait; the game must draw
// nothing there, or a clip made of such ticks unread would miss it. Every wait of the game is
// here: the title, a box after a point, the box after a won game.
TEST(GifClip, AWaitsTicksShowThePictureOfTheTickBeforeAndMakeTheSameClip) {
    std::vector<Recording> runs(1);
    runs[0].keys = {{200, 'x'}, {3000, ' '}, {3100, 'q'}};  // the title held
    // A whole game with every box, the winner's too, left standing for 300 ticks.
    auto loaded = loadRecording(std::string(RYMD_REPLAYS_DIR) + "/won-five-to-one.rec");
    ASSERT_TRUE(std::holds_alternative<Recording>(loaded));
    Recording held = std::get<Recording>(std::move(loaded));
    std::int64_t later = 0;
    for (ScriptKey& key : held.keys) {
        if (key.key == ' ' && key.tick > 0) later += 300;
        key.tick += later;
    }
    held.end.reset();
    runs.push_back(held);
    for (const Recording& run : runs) {
        const KeyScript& keys = run.keys;
        const std::string text = "a run of " + std::to_string(keys.size()) + " keys";
        HeadlessLimits limits;
        limits.clock = run.clock.value_or(defaultClock);
        limits.fps = run.fps.value_or(defaultFps);
        limits.ticks = run.end.value_or(limits.ticks);

        GifClip looked(limits.fps);
        HeadlessHooks plain;
        plain.tickEnded = [&](std::int64_t tick, const Framebuffer& p) { looked.add(tick, p); };
        const auto lookedEnd = playHeadless(keys, limits, std::move(plain));

        GifClip unread(limits.fps);
        Framebuffer before;
        std::int64_t waited = 0;
        HeadlessHooks hooks;
        hooks.tickEnded = [&](std::int64_t tick, const Framebuffer& p) {
            unread.add(tick, p);
            before = p;
        };
        hooks.waitWentOn = [&](std::int64_t tick, const Framebuffer& p) {
            EXPECT_TRUE(p.pixels == before.pixels) << "tick " << tick << " of " << text;
            unread.addUnchanged(tick, p);
            ++waited;
        };
        const auto unreadEnd = playHeadless(keys, limits, std::move(hooks));
        EXPECT_GT(waited, 1000) << text;
        EXPECT_EQ(unreadEnd.summary.tick, lookedEnd.summary.tick) << text;
        looked.add(lookedEnd.summary.tick, *lookedEnd.picture);
        unread.add(unreadEnd.summary.tick, *unreadEnd.picture);
        const auto expected = looked.finish();
        ASSERT_TRUE(expected.has_value()) << text;
        EXPECT_EQ(unread.finish(), expected) << text;
    }
}

// Which ticks the headless platform calls a wait going on: only a wait after a wait with
// nothing but polls that found no key in between; a key taken, a frame or a cue may each come
// with drawing, and the tick after them is looked at.
TEST(GifClip, OnlyAWaitAfterAWaitWithNoKeyTakenGoesOnUnread) {
    const struct {
        const char* what;
        std::int64_t keyTick;  // a key joins the queue as this tick begins
        const char* steps;     // w: waitTick, p: pollKey, f: beginFrame and showFrame, c: a cue
        const char* unread;    // for each tick, whether it came as a wait going on
    } cases[] = {
        {"a wait held", 50, "wpwpwpw", "0111"},
        {"a key taken ends it", 2, "wpwpwpw", "0101"},
        {"a frame between", 50, "wpwfwpw", "01001"},
        {"a cue between", 50, "wpwcwpw", "0101"},
    };
    for (const auto& c : cases) {
        HeadlessLimits limits;
        std::string seen;
        HeadlessHooks hooks;
        hooks.tickEnded = [&](std::int64_t, const Framebuffer&) { seen += '0'; };
        hooks.waitWentOn = [&](std::int64_t, const Framebuffer&) { seen += '1'; };
        HeadlessPlatform platform({{c.keyTick, 'x'}, {100, 'q'}}, limits, std::move(hooks));
        const Framebuffer picture;
        for (const char* step = c.steps; *step; ++step) {
            switch (*step) {
                case 'w':
                    platform.waitTick(picture);
                    break;
                case 'p':
                    platform.pollKey();
                    break;
                case 'f':
                    platform.beginFrame();
                    platform.showFrame(picture);
                    break;
                case 'c':
                    platform.cue({Cue::messageBox, 1});
                    break;
            }
        }
        EXPECT_EQ(seen, c.unread) << c.what;
    }
}

}  // namespace
}  // namespace rymd
