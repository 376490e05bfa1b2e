#include "screen/MessageBox.h"

#include "screen/Glyphs.h"
#include "screen/Numbers.h"

namespace rymd {
namespace {

constexpr std::size_t fieldWidth = 29;
constexpr int boxColour = 1;
constexpr int colourAfter = 7;

std::string edgeRow(char fill) {
    return fullBlock + std::string(31, fill) + fullBlock;
}

}  // namespace

void printCentered(Screen& screen, float row, std::string_view text) {
    const float half = static_cast<float>(text.size()) / 2.0f;
    const int column = roundToInt(41.0f - half);
    screen.moveCursor(roundToInt(row), column);
    screen.printText(text);
}

std::string messageRow(std::string_view message) {
    std::string field(message.substr(0, fieldWidth));
    field.resize(fieldWidth, ' ');
    return std::string{fullBlock, ' '} + field + std::string{' ', fullBlock};
}

void showMessageBox(Screen& screen, std::string_view message) {
    screen.setTextColour(boxColour);
    printCentered(screen, 11, edgeRow(upperHalfBlock));
    printCentered(screen, 12, messageRow(message));
    printCentered(screen, 13, edgeRow(lowerHalfBlock));
    screen.cue(Cue::messageBox);
    // Keys pressed during play must not close the box or leak into the next bout.
    // Kept on purpose: docs/rules.md, "Keys typed before a box appears do not close it".
    while (!screen.pollKey().empty()) {
    }
    while (screen.pollKey() != " ") screen.waitTick();
    screen.setTextColour(colourAfter);
}

}  // namespace rymd
