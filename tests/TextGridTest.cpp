// The text grid against a plain model of it: each sequence of prints, cursor moves, colours,
// pen strokes, circles and clears is played on a Screen and on a model that paints every cell
// pixel by pixel straight from the font, and the two pictures must agree wherever the picture
// can be seen (read through either accessor, or handed to the front end).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/Font.h"
#include "screen/Glyphs.h"
#include "screen/Raster.h"
#include "support/TestGame.h"

namespace rymd {
namespace {

// The first seven kinds change both the screen and the model; look, lookConst, show and wait
// change nothing in the model and only say when the two pictures are compared.
enum class Kind { move, colour, text, line, draw, circle, clear, look, lookConst, show, wait };

// One step of a sequence, its numbers read by kind: move takes row and column in a and b, colour
// takes a, circle takes x, y, radius and colour in a to d. Text, line and draw use only the
// string.
struct Step {
    Kind kind;
    int a = 0, b = 0, c = 0, d = 0;
    std::string text = {};
};

Step move(int row, int column) {
    return {Kind::move, row, column};
}
// The number is passed on as given, so a sequence can ask for colour 20 or -3 and test how both
// sides hold it in range.
Step colour(int colour) {
    return {Kind::colour, colour};
}
Step text(std::string s) {
    return {Kind::text, 0, 0, 0, 0, std::move(s)};
}
Step line(std::string s) {
    return {Kind::line, 0, 0, 0, 0, std::move(s)};
}
Step draw(std::string s) {
    return {Kind::draw, 0, 0, 0, 0, std::move(s)};
}
// A negative colour asks for the current text colour, not the pen's.
Step circle(int x, int y, int radius, int colour) {
    return {Kind::circle, x, y, radius, colour};
}
Step clear() {
    return {Kind::clear};
}
Step look() {
    return {Kind::look};
}
Step lookConst() {
    return {Kind::lookConst};
}
Step show() {
    return {Kind::show};
}
Step wait() {
    return {Kind::wait};
}

// Text painted cell by cell as it is printed, the grid's cursor rules written out again.
struct CellByCell {
    Framebuffer picture;
    DrawPen pen;
    // Both count from 1. After a full row the column rests one past the last, at textColumns + 1,
    // and is compared with the screen's in that state too.
    int row = 1, column = 1;
    // Has to equal the colour of a freshly opened Screen, since a sequence may print or be checked
    // before its first colour step.
    std::uint8_t textColour = 7;

    void print(const std::string& s) {
        for (const char c : s) {
            // Text past the row's end is dropped, not wrapped. From column 75 of 80, "0123456789"
            // paints 0 to 5 and leaves the column at 81, so a following "more" paints nothing
            // until a move or a line brings the cursor back.
            if (column > Screen::textColumns) break;
            // Where char is signed, '\x86' is negative; the cast turns it into glyph 134.
            const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
            for (int y = 0; y < Screen::cellHeight; ++y) {
                for (int x = 0; x < Screen::cellWidth; ++x) {
                    // The highest bit is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests
                    // 0x01.
                    const bool ink = glyph[y] & (0x80 >> x);
                    // Row 3, column 2 starts at pixel 8,32. Pixels without ink are written as 0
                    // rather than left alone, so a printed cell wipes out any line or circle that
                    // was under it.
                    picture
                        .pixels[((row - 1) * 16 + y) * Framebuffer::width + (column - 1) * 8 + x] =
                        ink ? textColour : 0;
                }
            }
            ++column;
        }
    }
    // Steps take effect at once and in order, so later ink lies on top of earlier ink whether it
    // came from text, the pen or a circle.
    void play(const Step& step) {
        switch (step.kind) {
            case Kind::move:
                // Row and column are held separately: move(-5, 3) lands on 1,3 and move(99, 99) on
                // the last row and column.
                row = std::clamp(step.a, 1, Screen::textRows);
                column = std::clamp(step.b, 1, Screen::textColumns);
                break;
            case Kind::colour:
                // Held before the cast: 20 becomes 15 and -3 becomes 0, where a bare cast would
                // turn -3 into 253.
                textColour = static_cast<std::uint8_t>(std::clamp(step.a, 0, 15));
                // A text colour reaches the pen as well, but not the other way round: after the
                // pen's own "C12", text still prints in the colour set before it.
                pen.setColour(textColour);
                break;
            case Kind::text:
                print(step.text);
                break;
            case Kind::line:
                print(step.text);
                column = 1;
                // On the last row the cursor returns to column 1 of the same row and nothing
                // scrolls, so the next line paints over this one.
                row = std::min(row + 1, Screen::textRows);
                break;
            case Kind::draw:
                pen.run(picture, step.text);
                break;
            case Kind::circle:
                drawCircleOutline(picture, step.a, step.b, step.c,
                                  step.d < 0 ? textColour : static_cast<std::uint8_t>(step.d));
                break;
            case Kind::clear:
                // Only the picture and the cursor are reset. The text colour and the pen's colour
                // live on, so text printed after a clear keeps the colour set before it.
                picture.pixels.fill(0);
                row = column = 1;
                break;
            default:
                break;
        }
    }
};

// What the front end was handed, as it was then.
struct RecordingPlatform final : Platform {
    // Held by value: the reference passed in may show later drawing by the time the pictures are
    // compared.
    std::vector<Framebuffer> handed;
    std::optional<char> pollKey() override { return std::nullopt; }
    double secondsSinceMidnight() override { return 0; }
    void showFrame(const Framebuffer& picture) override { handed.push_back(picture); }
    void waitTick(const Framebuffer& picture) override { handed.push_back(picture); }
};

// The assertion stops at the first pixel that differs, so a wrong picture gives one message
// instead of one for each pixel. It leaves only this function; the caller goes on with its next
// check.
void expectSamePicture(const Framebuffer& got, const Framebuffer& want, const std::string& when) {
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            ASSERT_EQ(got.at(x, y), want.at(x, y)) << when << ": pixel " << x << "," << y;
        }
    }
}

// Plays each step on the model and on a fresh Screen, then compares. Cursor and colours are
// checked after each step, the picture only where a step asks for it and at the end, so a run of
// prints and strokes can go by without a read in between that might hide an error in their order.
void play(const std::vector<Step>& steps) {
    RecordingPlatform platform;
    test::ScriptedRandom random;
    Screen screen(platform, random);
    screen.openScreen();
    CellByCell model;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const std::string when = "after step " + std::to_string(i);
        model.play(step);
        switch (step.kind) {
            case Kind::move:
                screen.moveCursor(step.a, step.b);
                break;
            case Kind::colour:
                screen.setTextColour(step.a);
                break;
            case Kind::text:
                screen.printText(step.text);
                break;
            case Kind::line:
                screen.printLine(step.text);
                break;
            case Kind::draw:
                screen.runDraw(step.text);
                break;
            case Kind::circle:
                screen.drawCircle(step.a, step.b, static_cast<float>(step.c), step.d);
                break;
            case Kind::clear:
                screen.clearScreen();
                break;
            case Kind::look:
                expectSamePicture(screen.framebuffer(), model.picture, when);
                break;
            case Kind::lookConst:
                // as_const picks the const accessor, which must show the same finished picture as
                // the other one.
                expectSamePicture(std::as_const(screen).framebuffer(), model.picture, when);
                break;
            case Kind::show:
            case Kind::wait:
                step.kind == Kind::show ? screen.showFrame() : screen.waitTick();
                // back() on an empty vector is undefined, so a front end that was handed nothing
                // has to stop the test here.
                ASSERT_FALSE(platform.handed.empty());
                expectSamePicture(platform.handed.back(), model.picture, when);
                break;
        }
        ASSERT_EQ(screen.cursorRow(), model.row) << when;
        ASSERT_EQ(screen.cursorColumn(), model.column) << when;
        ASSERT_EQ(screen.textColour(), model.textColour) << when;
        ASSERT_EQ(screen.pen().colour(), model.pen.colour()) << when;
    }
    expectSamePicture(screen.framebuffer(), model.picture, "at the end");
}

// Defined above the sequences because they copy it while they are being built; globals of one
// source file are initialised from top to bottom.
const std::string block(1, fullBlock);

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Some expected outcomes: in the moves back over row 5, AAAA, B, DDDD and F leave FBDDDD from
// column 10. At the row's end, line("QR") from column 80 paints Q, drops R and goes to row 8,
// where S replaces Z. On row 30, AB, C, the block, D and F all start at column 1, so FB is what
// remains.
const std::vector<Sequence> sequences = {
    {"text then a line over it",
     {colour(4), move(3, 2), text("ABCDEFGH"), colour(14), draw("BM0,40 M200,36")}},
    {"a line then text over it",
     {colour(10), draw("BM0,40 M200,36"), colour(3), move(3, 2), text("ABCDEFGH")}},
    {"text then circles, in the text colour and in their own",
     {colour(5), move(4, 3), text(std::string(12, fullBlock)), circle(40, 56, 9, -1),
      circle(60, 60, 20, 12), colour(2), text("xy")}},
    {"text across the row end is dropped, and the next row does not follow on from it",
     {colour(9), move(7, 75), text("0123456789"), text("more"), move(8, 1), text("Z"), move(7, 80),
      line("QR"), text("S"), move(9, 79), text("gh"), line("i"), text("j")}},
    {"text broken by moves: back over its own cells, to the row below, far away",
     {colour(6), move(5, 10), text("AAAA"), move(5, 11), text("B"), move(6, 12), text("CC"),
      move(5, 12), colour(1), text("DDDD"), move(29, 70), text("E"), move(5, 10), text("F")}},
    {"moves beyond the grid are held to its edge, and text follows the held cursor",
     {colour(11), move(0, 0), text("ab"), move(-5, 3), text("c"), move(99, 99), text("de"),
      move(30, 79), text("f")}},
    {"text then a clear, then text again",
     {colour(12), move(10, 10), text("lost"), clear(), text("kept"), move(10, 12), text("x")}},
    {"lines at row 30 stay there and paint over column 1",
     {colour(7), move(30, 1), line("AB"), line("C"), colour(15), line(block), text("D"),
      move(29, 1), line("E"), line("F")}},
    {"text, the picture read midway, then more text",
     {colour(13), move(2, 1), text("Spelare"), look(), text(" 1: 3"), lookConst(), move(2, 3),
      text("X"), lookConst(), text("YZ")}},
    {"the front end is handed every cell printed before it",
     {colour(4), move(1, 1), text("wait"), wait(), text("ing"), show(), move(1, 2), text("O"),
      wait(), draw("BM0,0 M639,479"), show()}},
    {"a colour a cell, as the curtain paints, and mixed glyphs and blocks side by side",
     {move(3, 4), colour(1), line(block), move(3, 5), colour(9), line(block), move(3, 6),
      colour(20), line(block), move(3, 7), colour(-3), line("A"), move(3, 8), colour(2),
      text({upperHalfBlock, fullBlock, lowerHalfBlock, ' ', '\0', '\x86'})}},
    {"a whole row, then the next row",
     {colour(14), move(12, 1), text(std::string(80, fullBlock)), text(block),
      text(std::string(80, 'w'))}},
    {"the pen's own colour commands between texts",
     {colour(3), move(1, 1), text("ab"), draw("C12 BM4,4 R30"), text("cd"), draw("R10"), colour(8),
      draw("D20"), text("ef")}},
};

// A failed assertion inside play ends that sequence alone; the rest still run, and the trace names
// the one that failed.
TEST(TextGrid, PrintedTextIsTheFontsCellsInTheOrderDrawn) {
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        play(sequence.steps);
    }
}

}  // namespace
}  // namespace rymd
