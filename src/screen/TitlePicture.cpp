#include "screen/TitlePicture.h"

#include <string_view>

#include "screen/Glyphs.h"
#include "screen/Numbers.h"

namespace rymd {
namespace {

constexpr int red = 4;
constexpr int revealRows = 22;
constexpr int firstColumn = 4;
constexpr int lastColumn = 58;

// Block letters eight cells wide and eight tall; a cell is twice as tall as it is wide, so
// two-cell upright strokes and one-cell bars come out equally bold.
constexpr int letterRows = 8;
struct Letter {
    char name;
    std::array<std::string_view, letterRows> rows;
};

constexpr std::array<Letter, 7> letters{{
    {'R',
     {"#######.", "##....##", "##....##", "#######.", "##.##...", "##..##..", "##...##.",
      "##....##"}},
    {'Y',
     {"##....##", "##....##", ".##..##.", "..####..", "...##...", "...##...", "...##...",
      "...##..."}},
    {'M',
     {"##....##", "###..###", "########", "##.##.##", "##....##", "##....##", "##....##",
      "##....##"}},
    {'D',
     {"######..", "##...##.", "##....##", "##....##", "##....##", "##....##", "##...##.",
      "######.."}},
    {'U',
     {"##....##", "##....##", "##....##", "##....##", "##....##", "##....##", "##....##",
      ".######."}},
    {'E',
     {"########", "##......", "##......", "######..", "##......", "##......", "##......",
      "########"}},
    {'L',
     {"##......", "##......", "##......", "##......", "##......", "##......", "##......",
      "########"}},
}};

const Letter& letterFor(char name) {
    for (const Letter& letter : letters) {
        if (letter.name == name) return letter;
    }
    return letters.front();
}

// Writes a word with its top left letter cell at (top, left), letters two columns apart.
void paintWord(TitlePicture& picture, std::string_view word, int top, int left) {
    constexpr int advance = 8 + 2;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Letter& letter = letterFor(word[i]);
        for (int r = 0; r < letterRows; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (letter.rows[r][c] == '#') {
                    picture[top + r][left + static_cast<int>(i) * advance + c] = red;
                }
            }
        }
    }
}

}  // namespace

TitlePicture titlePicture() {
    TitlePicture picture{};
    // "DUELL" fills columns 4 to 51 exactly; "RYMD" is centred over it.
    paintWord(picture, "RYMD", 5, 9);
    paintWord(picture, "DUELL", 15, 4);
    return picture;
}

void showTitle(Screen& screen) {
    const TitlePicture picture = titlePicture();
    const std::string block(1, fullBlock);

    std::string key = screen.pollKey();
    if (key == " ") return;

    // Pass r paints rows 1 to r with picture row r, so the picture builds up from the bottom.
    for (int r = revealRows; r >= 1; --r) {
        // Picture row r's colours, rounded once for all the rows of the pass.
        std::array<int, lastColumn + 1> colours{};
        for (int x = firstColumn; x <= lastColumn; ++x) colours[x] = roundToInt(picture[r][x]);
        for (int y = 1; y <= r; ++y) {
            for (int x = firstColumn; x <= lastColumn; ++x) {
                screen.moveCursor(y, x);
                screen.setTextColour(colours[x]);
                screen.printLine(block);
            }
        }
        screen.cue(Cue::titlePass, r);
        screen.showFrame();
        key = screen.pollKey();
        if (key == " ") return;
    }
    while (key != " ") {
        screen.waitTick();
        key = screen.pollKey();
    }
}

}  // namespace rymd
