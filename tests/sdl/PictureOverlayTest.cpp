#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <variant>

#include "platform/sdl/PictureOverlay.h"
#include "platform/sdl/WindowHelp.h"
#include "screen/Font.h"

namespace rymd {
namespace {

TEST(PictureOverlay, SwedishLettersBecomeTheFontsCharacters) {
    const struct {
        const char* utf8;
        std::string cp437;
    } cases[] = {
        {"Paus", "Paus"},
        {"vänster höger", "v\x84nster h\x94ger"},
        {"åÅäÄöÖé", "\x86\x8F\x84\x8E\x94\x99\x82"},
        {"ß and — are one ? each", "? and ? are one ? each"},
        {"a cut \xC3", "a cut ?"},  // a lead byte with nothing after it
    };
    for (const auto& c : cases) EXPECT_EQ(codePage437(c.utf8), c.cp437) << c.utf8;
}

// A help line too long for the picture would be cut off at its edge, a line too many would
// fall off the bottom: every combination must fit inside the frame, text and all.
TEST(PictureOverlay, EveryOverlayFitsThePicture) {
    const std::vector<std::string> pads = {
        "Handkontroll 1 (Xbox Series X Controller): spelare 2",
        "Handkontroll 2 (PS5 Controller): spelare 1",
    };
    for (const bool help : {false, true}) {
        for (const bool paused : {false, true}) {
            const OverlayText text = windowOverlay(help, paused, pads);
            EXPECT_EQ(text.empty(), !help && !paused);
            if (text.empty()) continue;
            std::size_t widest = 0;
            for (const std::string& line : text.lines) widest = std::max(widest, line.size());
            const OverlayPlace box = overlayPlace(text);
            EXPECT_LE(static_cast<int>(widest) * 8 + 8, box.w) << help << paused;
            EXPECT_LE(static_cast<int>(text.lines.size()) * 16, box.h - 8) << help << paused;
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.w, Framebuffer::width);
            EXPECT_LE(box.y + box.h, Framebuffer::height);
        }
    }
}

// The help's rows of keys name the keys in force, each under its heading; names too long for
// a column push the rest along and still fit the picture.
TEST(PictureOverlay, TheHelpShowsTheKeysInForce) {
    const struct {
        const char* moves;
        std::string player1, player2;
    } cases[] = {
        {"", "Spelare 1      1       3        2        4",
         "Spelare 2      7       9        8        0"},
        {"1=a,3=d,2=s,4=w,0=kp0", "Spelare 1      a       d        s        w",
         "Spelare 2      7       9        8       kp0"},
        {"1=leftbracket,3=rightbracket,2=semicolon,4=apostrophe",
         "Spelare 1 leftbracket rightbracket semicolon apostrophe",
         "Spelare 2      7       9        8        0"},
    };
    for (const auto& c : cases) {
        const auto keys = KeyBindings::parse(c.moves, KeyBindings());
        ASSERT_TRUE(std::holds_alternative<KeyBindings>(keys)) << c.moves;
        const OverlayText text = windowOverlay(true, false, {}, std::get<KeyBindings>(keys));
        ASSERT_GE(text.lines.size(), 5u);
        EXPECT_EQ(text.lines[3], c.player1) << c.moves;
        EXPECT_EQ(text.lines[4], c.player2) << c.moves;
        std::size_t widest = 0;
        for (const std::string& line : text.lines) widest = std::max(widest, line.size());
        EXPECT_LE(static_cast<int>(widest) * 8 + 8, overlayPlace(text).w) << c.moves;
    }
}

// The box goes on the copy alone, whole, and nothing around it changes.
TEST(PictureOverlay, DrawsTheBoxOnACopyOnly) {
    auto picture = std::make_unique<Framebuffer>();
    for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
        picture->pixels[i] = static_cast<std::uint8_t>(i % 13 + 1);  // never the box's black
    }
    const auto before = std::make_unique<Framebuffer>(*picture);
    auto out = std::make_unique<Framebuffer>();
    const OverlayText text{{"Paus"}};
    drawOverlay(*picture, text, *out);
    EXPECT_EQ(picture->pixels, before->pixels);

    const OverlayPlace box = overlayPlace(text);
    int textPixels = 0;
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            if (!inside) {
                ASSERT_EQ(out->at(x, y), picture->at(x, y)) << x << "," << y;
            } else if (out->at(x, y) != 0 && out->at(x, y) != 7) {
                ++textPixels;
            }
        }
    }
    int glyphPixels = 0;
    for (const char c : std::string("Paus")) {
        for (const std::uint8_t row : glyphFor(static_cast<unsigned char>(c))) {
            glyphPixels += std::popcount(row);
        }
    }
    EXPECT_EQ(textPixels, glyphPixels);  // every lit pixel of the word, nothing of the picture
}

}  // namespace
}  // namespace rymd
