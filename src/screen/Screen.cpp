/*
 * Carries out the game's printing, drawing, key, chance and clock requests. Text, circles and pen
 * strokes share one framebuffer, while keys and time come from the platform.
 */
#include "screen/Screen.h"

#include <algorithm>

#include "screen/Numbers.h"
#include "screen/Raster.h"

namespace rymd {

// Both references are kept, so their objects must outlive the screen.
Screen::Screen(Platform& platform, RandomSource& random)
    : platform_(platform), random_(random), fb_(std::make_unique<Framebuffer>()) {}

void Screen::openScreen() {
    clearScreen();
}

void Screen::clearScreen() {
    fb_->pixels.fill(0);
    row_ = 1;
    column_ = 1;
}

void Screen::printCharacters(std::string_view text) {
    for (const char c : text) {
        // From column 79, "abc" paints two cells and leaves column_ at 81, so further text is
        // dropped until the cursor moves.
        if (column_ > textColumns) break;
        printCharacter(c);
    }
}

void Screen::printText(std::string_view text) {
    printCharacters(text);
}

void Screen::drawCircle(int x, int y, float radius, int colour) {
    // Any negative colour takes the text colour; 20 is held to 15.
    const std::uint8_t ink =
        colour < 0 ? textColour_ : static_cast<std::uint8_t>(std::min(colour, 15));
    drawCircleOutline(*fb_, x, y, roundToInt(radius), ink);
}

void Screen::runDraw(std::string_view commands) {
    pen_.run(*fb_, commands);
}

std::string Screen::pollKey() {
    const auto key = platform_.pollKey();
    return key ? std::string(1, *key) : std::string();
}

float Screen::randomUnit() {
    return random_.next();
}

void Screen::reseed(double seed) {
    random_.reseed(seed);
}

float Screen::clockSeconds() {
    // From 65536 seconds on, a float steps by 1/128 second.
    return static_cast<float>(platform_.secondsSinceMidnight());
}

void Screen::terminate() {
    throw RunOver{RunEnd::terminated};
}

}  // namespace rymd
