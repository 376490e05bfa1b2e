#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "machine/Platform.h"
#include "machine/RunEnd.h"
#include "screen/DrawPen.h"
#include "machine/Framebuffer.h"
#include "screen/Random.h"
#include "screen/TextCell.h"

namespace rymd {

// The screen, keyboard and clock services the game is written against: a 640 x 480 picture
// in 16 colours, an 80 x 30 grid of 8 x 16 text cells over it, the draw pen, circles, the
// keyboard queue, chance and the clock. Pixels, text and pen are portable code here; keys,
// time and showing the picture come from the Platform.
class Screen {
  public:
    static constexpr int textRows = 30;
    static constexpr int textColumns = 80;
    static constexpr int cellWidth = rymd::cellWidth;
    static constexpr int cellHeight = rymd::cellHeight;

    Screen(Platform& platform, RandomSource& random);

    void openScreen();
    // All black, cursor to row 1, column 1.
    void clearScreen();
    // Colour of later text, of circles in colour -1 and of the pen until its next C command.
    // This and moveCursor are written here so that they cost nothing where they are called
    // for every cell, as the title does fourteen thousand times.
    void setTextColour(int colour) {
        textColour_ = static_cast<std::uint8_t>(std::clamp(colour, 0, 15));
        pen_.setColour(textColour_);
    }
    // Rows 1 to 30, columns 1 to 80; values beyond are held to the nearest cell.
    void moveCursor(int row, int column) {
        row_ = std::clamp(row, 1, textRows);
        column_ = std::clamp(column, 1, textColumns);
    }
    // Text from the cursor, then the cursor to column 1 of the next row (row 30 stays row 30:
    // the grid never scrolls).
    void printLine(std::string_view text) {
        printCharacters(text);
        column_ = 1;
        row_ = std::min(row_ + 1, textRows);
    }
    // Text from the cursor; the cursor stays after it. Characters past column 80 are dropped.
    void printText(std::string_view text);
    // Circle outline; colour -1 is the current text colour.
    void drawCircle(int x, int y, float radius, int colour);
    void runDraw(std::string_view commands);

    // "" when no key waits, else the key's one-character text.
    std::string pollKey();
    float randomUnit();
    void reseed(double seed);
    float clockSeconds();
    // Ends the game from deep inside a player step or a message box: throws RunOver.
    [[noreturn]] void terminate();

    // Pacing, passed on to the front end.
    void beginFrame() { platform_.beginFrame(); }
    void showFrame() { platform_.showFrame(framebuffer()); }
    void waitTick() { platform_.waitTick(framebuffer()); }
    // Sound, passed on to the front end; nothing on the screen or in the game changes.
    void cue(Cue what, int which = 0) { platform_.cue(SoundCue{what, which}); }

    // Every printed cell is painted as it is printed, so the picture is always up to date.
    const Framebuffer& framebuffer() const { return *fb_; }
    Framebuffer& framebuffer() { return *fb_; }
    const DrawPen& pen() const { return pen_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    int textColour() const { return textColour_; }

  private:
    void printCharacters(std::string_view text);
    void printCharacter(char c) {
        paintTextCell(*fb_, row_, column_, static_cast<unsigned char>(c), textColour_);
        ++column_;
    }

    Platform& platform_;
    RandomSource& random_;
    std::unique_ptr<Framebuffer> fb_;
    DrawPen pen_;
    int row_ = 1;
    int column_ = 1;  // 81 once a row is full: further characters are dropped
    std::uint8_t textColour_ = 7;
};

}  // namespace rymd
