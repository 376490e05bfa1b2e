/*
 * Replays keyboard reports through a KeyMap and checks the game keys that come out. Digits follow
 * the position of the key going down, so Shift, layout and Num Lock make no difference, while
 * letters follow the text typed. One press can give both reports and must still count once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/KeyMap.h"

namespace rymd {
namespace {

// What the keyboard reports, in the order it reports it: a key going down (by position),
// then whatever text that press typed, if any.
struct Report {
    // position has meaning for down and typed for text; the helpers below leave the other one
    // empty or 0.
    enum Kind { down, text } kind;
    int position = 0;
    std::string typed;
};
Report down(int position) {
    return {Report::down, position, {}};
}
Report text(std::string typed) {
    return {Report::text, 0, std::move(typed)};
}

constexpr int qKey = 20;  // where q sits on a US keyboard (its position is not what counts)
constexpr int aKey = 4;   // where a French keyboard has its q

// One map serves the whole list, in order, since what a text counts for can depend on the key
// before it. Reports that give no key add nothing.
std::string keysFrom(const std::vector<Report>& reports) {
    KeyMap map;
    std::string keys;
    for (const Report& r : reports) {
        const auto key = r.kind == Report::down ? map.keyDown(r.position) : map.textTyped(r.typed);
        if (key) keys += *key;
    }
    return keys;
}

struct Case {
    const char* name;
    std::vector<Report> reports;
    std::string keys;
};

TEST(KeyMap, TurnsKeyboardReportsIntoGameKeys) {
    using namespace keyPosition;
    // On the French row, down(row1) gives 1 and the & after it gives nothing, so the result is 1.
    // A keypad key with Num Lock off has no text of its own, so the q that comes later must not be
    // swallowed as if it belonged to it: 1q.
    const Case cases[] = {
        {"number row, plain", {down(row1), text("1")}, "1"},
        {"number row 0 is the tenth key", {down(row0), text("0")}, "0"},
        {"number row with Shift types a sign", {down(row1 + 2), text("#")}, "3"},
        {"French number row types a sign unshifted", {down(row1), text("&")}, "1"},
        {"French number row with Shift", {down(row1), text("1")}, "1"},
        {"keypad with Num Lock on", {down(keypad1 + 6), text("7")}, "7"},
        {"keypad with Num Lock off types nothing", {down(keypad0)}, "0"},
        {"text after a silent keypad key is its own key",
         {down(keypad1), down(qKey), text("q")},
         "1q"},
        {"q is the key marked q, wherever it sits", {down(aKey), text("q")}, "q"},
        {"Shift+q is Q", {down(qKey), text("Q")}, "Q"},
        {"space bar", {down(space), text(" ")}, " "},
        {"held digit repeats", {down(row1 + 3), text("4"), down(row1 + 3), text("4")}, "44"},
        {"both players at once", {down(row1), text("1"), down(row1 + 6), text("7")}, "17"},
        {"a digit typed without its key (an input method) counts nothing", {text("5")}, ""},
        {"letters beyond ASCII count nothing", {down(47), text("\xC3\xA5")}, ""},
        {"control characters count nothing", {text("\t"), text("\x7F")}, ""},
        {"several characters at once count nothing", {text("qq")}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(keysFrom(c.reports), c.keys) << c.name;
}

TEST(KeyMap, NumberRowAndKeypadGiveTheirDigits) {
    using namespace keyPosition;
    std::string row;
    std::string keypad;
    for (int i = 0; i < 10; ++i) {
        // The tenth position, i = 9, is the 0 in both rows. A position without a key would show as
        // ? in the string.
        row += KeyMap::keyAt(row1 + i).value_or('?');
        keypad += KeyMap::keyAt(keypad1 + i).value_or('?');
    }
    EXPECT_EQ(row, "1234567890");
    EXPECT_EQ(keypad, "1234567890");
    // The neighbours of both rows are not digits.
    for (int position : {row1 - 1, row0 + 1, keypad1 - 1, keypad0 + 1}) {
        EXPECT_FALSE(KeyMap::keyAt(position)) << position;
    }
}

}  // namespace
}  // namespace rymd
