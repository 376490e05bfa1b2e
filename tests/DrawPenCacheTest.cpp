#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "state/Shapes.h"
#include "screen/DrawPen.h"
#include "screen/DrawProgramCache.h"
#include "screen/Numbers.h"

// The pen keeps shape strings read for the angle they start at. Whatever it finds there must
// draw exactly what reading the text afresh draws. Blanks mean nothing anywhere in a draw
// string, so a text padded with blanks past the cache's longest is the same commands read
// directly: these tests run each string both ways, on pens whose caches are warm, cold or
// thrashed, and want the same pen after every string and the same picture at the end.
namespace rymd {
namespace {

std::string uncached(const std::string& commands) {
    return commands + std::string(DrawProgramCache::longest + 1, ' ');
}

struct TwoPens {
    std::unique_ptr<Framebuffer> cachedPicture = std::make_unique<Framebuffer>();
    std::unique_ptr<Framebuffer> readPicture = std::make_unique<Framebuffer>();
    DrawPen cached, read;

    void run(const std::string& commands) {
        cached.run(*cachedPicture, commands);
        read.run(*readPicture, uncached(commands));
        ASSERT_EQ(cached.x(), read.x()) << commands;
        ASSERT_EQ(cached.y(), read.y()) << commands;
        ASSERT_EQ(cached.colour(), read.colour()) << commands;
        ASSERT_EQ(cached.angle(), read.angle()) << commands;
    }
    bool samePictures() const { return cachedPicture->pixels == readPicture->pixels; }
};

// The game's shapes, and shapes that change colour or angle partway, each short enough for the
// cache to keep.
const std::vector<std::string> shapes = {
    shipShapeText,
    missileShapeText,
    "BM 5,75  R5 L10 R5 U5 D10",
    "BM 635,75  R5 L10 R5 U5 D10",
    "C3 U9 TA 45 R9 C12 F7 TA-90 E5",  // colour and angle change midway
    "BM+3,-4 H6 Ta 30 BU8 C9 G5 M+2,7",
    "C4 R20 C0 L20 C2 D20 C14 U20 B",  // a trailing B waits for a move that never comes
};

TEST(DrawPenCache, ShapesDrawTheSameFromTheCacheAsReadAfreshAtEveryAngle) {
    for (const auto& shape : shapes) ASSERT_TRUE(DrawProgramCache::holds(shape)) << shape;
    TwoPens pens;
    const int angles[] = {0, 2, 45, 90, 178, 180, 270, 358, -90, -359, 359, 33, 271};
    // Twice over: the first pass fills the cache, the second finds every entry there.
    for (int pass = 0; pass < 2; ++pass) {
        for (const int angle : angles) {
            for (const auto& shape : shapes) {
                pens.run("C7");
                pens.run("Ta" + numberText(angle));
                pens.run(placePenText(320 + angle / 2, 240 - angle / 3));
                pens.run(shape);
                pens.run(shape);  // from wherever and at whatever angle the first left it
            }
        }
    }
    EXPECT_TRUE(pens.samePictures());
}

TEST(DrawPenCache, AWarmPenDrawsWhatAFreshPenDraws) {
    // A fresh pen reads each shape as it meets it; the warm pen has seen all of them at every
    // angle already, in another order.
    auto warmPicture = std::make_unique<Framebuffer>();
    DrawPen warm;
    for (int angle = -359; angle <= 359; ++angle) {
        for (const auto& shape : shapes) {
            warm.run(*warmPicture, "Ta" + numberText(angle));
            warm.run(*warmPicture, shape);
        }
    }
    for (const int angle : {0, 2, 90, 180, 270, -45}) {
        *warmPicture = Framebuffer{};
        auto freshPicture = std::make_unique<Framebuffer>();
        DrawPen fresh;
        for (const auto& shape : shapes) {
            for (DrawPen* pen : {&warm, &fresh}) {
                Framebuffer& picture = pen == &warm ? *warmPicture : *freshPicture;
                pen->run(picture, "C15");
                pen->run(picture, "Ta" + numberText(angle));
                pen->run(picture, "BM 300,200");
                pen->run(picture, shape);
            }
            EXPECT_EQ(warm.x(), fresh.x()) << shape << " at " << angle;
            EXPECT_EQ(warm.y(), fresh.y()) << shape << " at " << angle;
            EXPECT_EQ(warm.colour(), fresh.colour()) << shape << " at " << angle;
            EXPECT_EQ(warm.angle(), fresh.angle()) << shape << " at " << angle;
        }
        EXPECT_TRUE(warmPicture->pixels == freshPicture->pixels) << angle;
    }
}

TEST(DrawPenCache, TextsSharingASlotTakeItInTurnWithoutMixingUp) {
    // Two texts of one length, one slot and one angle, and the same text at another angle in
    // that slot if one turns up: the full key decides, not the slot.
    const std::string first = "R5 U5 L5 D5 BM 100,100 C1";
    const std::size_t slot = DrawProgramCache::slotOf(first, 0);
    std::string second;
    for (int n = 2; n < 100000 && second.empty(); ++n) {
        std::string candidate =
            "R5 U5 L5 D5 BM 100,1" + std::to_string(n % 100) + " C" + std::to_string(n % 16);
        candidate.resize(first.size(), ' ');
        if (candidate != first && DrawProgramCache::slotOf(candidate, 0) == slot) {
            second = candidate;
        }
    }
    ASSERT_FALSE(second.empty()) << "no second text found in slot " << slot;
    int otherAngle = 0;
    for (int angle = 1; angle < 360 && otherAngle == 0; ++angle) {
        if (DrawProgramCache::slotOf(first, angle) == slot) otherAngle = angle;
    }

    TwoPens pens;
    for (int round = 0; round < 3; ++round) {
        for (const auto& text : {first, second, first, first, second, second}) {
            pens.run("Ta 0");
            pens.run("BM 200,200");
            pens.run(text);
        }
        if (otherAngle != 0) {
            pens.run("Ta" + numberText(otherAngle));
            pens.run(first);
            pens.run("Ta 0");
            pens.run(first);
        }
    }
    EXPECT_TRUE(pens.samePictures());
}

TEST(DrawPenCache, TextsBeyondTheCacheAreReadInPiecesThatKeepAPendingBlank) {
    // Longer texts are read some ops at a time; a B read just before a piece ends must still
    // hold back the first move of the next piece.
    const struct {
        std::string commands;
        int lit;  // pixels set from an empty picture, starting at (100, 100)
    } cases[] = {
        {std::string(DrawProgramCache::longest + 1, ' ') + "R5", 6},
        {[] {
             std::string text;
             for (int n = 0; n < 15; ++n) text += "C1";
             return text + "B C2 U5 R5";  // the C2 ends a piece of 16 ops, with the B waiting
         }(),
         6},
        {[] {
             std::string text;
             for (int n = 0; n < 200; ++n) text += n % 2 ? "R1" : "D1";
             return text;
         }(),
         201},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(DrawProgramCache::holds(c.commands));
        auto fb = std::make_unique<Framebuffer>();
        DrawPen pen;
        pen.run(*fb, "BM 100,100");
        pen.run(*fb, c.commands);
        int lit = 0;
        for (const auto pixel : fb->pixels) lit += pixel != 0;
        EXPECT_EQ(lit, c.lit) << c.commands;
    }
}

TEST(DrawPenCache, ShapesFarFromTheScreenAreClampedAsWhenRead) {
    // Near the pen's limit the cached ops must clamp exactly where reading does.
    TwoPens pens;
    const std::string farAway[] = {
        "BM 16777215,5",
        "BM 0,16777216",
        "BM 0,0 BM-16777216,+0",
        "BM 300,200",
    };
    const std::string shapesFar[] = {
        shipShapeText,
        "U16777216 R9 D16777216 L99999999",
        "M 16777216,3 R7 BM-9,+9 D9999999",
    };
    for (const auto& shape : shapesFar) ASSERT_TRUE(DrawProgramCache::holds(shape)) << shape;
    for (const auto& place : farAway) {
        for (const auto& shape : shapesFar) {
            for (const int angle : {0, 45, 180, -135}) {
                pens.run("Ta" + numberText(angle));
                pens.run(place);
                pens.run(shape);
                pens.run(shape);
            }
        }
    }
    EXPECT_TRUE(pens.samePictures());
}

TEST(DrawPenCache, RandomTextsDrawTheSameFromTheCacheAsReadAfresh) {
    // Texts from the pen's own alphabet, of the lengths the cache holds and just beyond, each
    // run twice in a row and again later, so that hits, misses and evictions all occur, and
    // texts that draw nothing (never kept) pass between those that do.
    std::mt19937 random(2026);
    const std::string alphabet = "UDLREFGHBMCTAudlrbmcta0123456789000,,++--  \tX";
    std::vector<std::string> texts;
    for (int n = 0; n < 400; ++n) {
        std::string text(1 + random() % (DrawProgramCache::longest + 4), ' ');
        for (auto& c : text) c = alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    TwoPens pens;
    for (int n = 0; n < 4000; ++n) {
        const std::string& text = texts[random() % texts.size()];
        if (n % 7 == 0) pens.run("BM 320,240");
        pens.run(text);
        pens.run(text);
    }
    EXPECT_TRUE(pens.samePictures());
}

}  // namespace
}  // namespace rymd
