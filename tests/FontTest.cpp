#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Font.h"

namespace rymd {
namespace {

constexpr unsigned char kFullBlock = 219;
constexpr unsigned char kLowerHalfBlock = 220;
constexpr unsigned char kUpperHalfBlock = 223;

// The code page 437 codes of the Swedish letters, each with the letter it is built on and
// the first row of that letter's body: everything above it is the mark.
struct Accented {
    unsigned char code;
    char base;
    int bodyTop;
};
constexpr Accented kSwedish[] = {
    {132, 'a', 4}, {134, 'a', 4}, {148, 'o', 4},  // ä å ö
    {142, 'A', 2}, {143, 'A', 2}, {153, 'O', 2},  // Ä Å Ö
};

bool isBlock(int code) {
    return code == kFullBlock || code == kLowerHalfBlock || code == kUpperHalfBlock;
}

// Every code the font draws on purpose; the rest are expected to show the box.
std::vector<int> drawnCodes() {
    std::vector<int> codes;
    for (int code = 33; code <= 126; ++code) codes.push_back(code);
    for (const Accented& letter : kSwedish) codes.push_back(letter.code);
    codes.insert(codes.end(), {kFullBlock, kLowerHalfBlock, kUpperHalfBlock});
    return codes;
}

bool hasInk(const Glyph& glyph) {
    for (const std::uint8_t bits : glyph) {
        if (bits != 0) return true;
    }
    return false;
}

int lowestInkRow(const Glyph& glyph) {
    for (int row = 15; row >= 0; --row) {
        if (glyph[row] != 0) return row;
    }
    return -1;
}

TEST(FontTest, BlocksFillExactlyTheirRows) {
    struct Case {
        unsigned char code;
        int firstRow;
        int lastRow;
    };
    for (const Case& block :
         {Case{kFullBlock, 0, 15}, Case{kLowerHalfBlock, 8, 15}, Case{kUpperHalfBlock, 0, 7}}) {
        const Glyph& glyph = glyphFor(block.code);
        for (int row = 0; row < 16; ++row) {
            const bool filled = row >= block.firstRow && row <= block.lastRow;
            EXPECT_EQ(glyph[row], filled ? 0xFF : 0x00)
                << "code " << int{block.code} << " row " << row;
        }
    }
}

TEST(FontTest, OnlyBlankAndNulAreEmpty) {
    EXPECT_FALSE(hasInk(glyphFor(0)));
    EXPECT_FALSE(hasInk(glyphFor(' ')));
    for (int code = 1; code < 256; ++code) {
        if (code == ' ') continue;
        EXPECT_TRUE(hasInk(glyphFor(static_cast<unsigned char>(code)))) << "code " << code;
    }
}

// Text is painted cell against cell, so the right column and the bottom row are the gap
// between characters and between lines; only the blocks may fill them.
TEST(FontTest, OnlyBlocksReachTheRightColumnOrBottomRow) {
    for (int code = 0; code < 256; ++code) {
        if (isBlock(code)) continue;
        const Glyph& glyph = glyphFor(static_cast<unsigned char>(code));
        EXPECT_EQ(glyph[15], 0) << "code " << code;
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(glyph[row] & 0x01, 0) << "code " << code << " row " << row;
        }
    }
}

TEST(FontTest, LettersAndDigitsShareOneBaseline) {
    constexpr std::string_view descending = "gjpqyQ";
    std::string characters;
    for (char c = 'A'; c <= 'Z'; ++c) characters += c;
    for (char c = 'a'; c <= 'z'; ++c) characters += c;
    for (char c = '0'; c <= '9'; ++c) characters += c;
    for (const char c : characters) {
        const int lowest = lowestInkRow(glyphFor(static_cast<unsigned char>(c)));
        if (descending.find(c) != std::string_view::npos) {
            EXPECT_GT(lowest, 11) << c;
        } else {
            EXPECT_EQ(lowest, 11) << c;
        }
    }
}

// A wrong code for a Swedish letter (ä and ö swapped, say) shows up as the wrong body.
TEST(FontTest, SwedishLettersAreTheirBaseLetterWithAMarkAbove) {
    for (const Accented& letter : kSwedish) {
        const Glyph& accented = glyphFor(letter.code);
        const Glyph& base = glyphFor(static_cast<unsigned char>(letter.base));
        bool markDrawn = false;
        for (int row = 0; row < 16; ++row) {
            if (row < letter.bodyTop) {
                EXPECT_EQ(base[row], 0) << letter.base << " row " << row;
                markDrawn = markDrawn || accented[row] != 0;
            } else {
                EXPECT_EQ(accented[row], base[row])
                    << "code " << int{letter.code} << " row " << row;
            }
        }
        EXPECT_TRUE(markDrawn) << "code " << int{letter.code};
    }
}

TEST(FontTest, UndrawnCodesShowAHollowBox) {
    const Glyph& box = glyphFor(1);

    // The box is exactly the outline of its own bounding rectangle.
    int top = 16, bottom = -1, left = 8, right = -1;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (box[row] & (0x80 >> column)) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                left = std::min(left, column);
                right = std::max(right, column);
            }
        }
    }
    ASSERT_GE(bottom - top, 4);
    ASSERT_GE(right - left, 4);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool inside = row >= top && row <= bottom && column >= left && column <= right;
            const bool onEdge =
                inside && (row == top || row == bottom || column == left || column == right);
            EXPECT_EQ((box[row] & (0x80 >> column)) != 0, onEdge) << row << "," << column;
        }
    }

    std::vector<bool> drawn(256, false);
    drawn[0] = drawn[' '] = true;
    for (const int code : drawnCodes()) drawn[code] = true;
    for (int code = 0; code < 256; ++code) {
        if (!drawn[code]) {
            EXPECT_EQ(glyphFor(static_cast<unsigned char>(code)), box) << "code " << code;
        }
    }
}

TEST(FontTest, EveryDrawnCharacterLooksDifferent) {
    std::map<Glyph, int> seen{{glyphFor(1), 1}};  // none may be mistaken for the box either
    for (const int code : drawnCodes()) {
        const auto [where, added] = seen.emplace(glyphFor(static_cast<unsigned char>(code)), code);
        EXPECT_TRUE(added) << "code " << code << " looks like code " << where->second;
    }
}

}  // namespace
}  // namespace rymd
