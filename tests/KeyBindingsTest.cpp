/*
 * Checks how key positions become the eight game keys, and how a text of moves such as "1=a,3=D"
 * is read over bindings that already exist. KeyBindings::parse hands back a variant, either new
 * bindings or a string saying what was wrong, so the tests ask which one it holds before taking it
 * out. The result of one parse can be the base of the next, which is how moves add up.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/common/KeyBindings.h"

namespace rymd {
namespace {

using namespace keyPosition;

// A position that is no game key's shows as a dot, so one string compares the keys, their order
// and the gaps.
std::string keysAt(const KeyBindings& keys, std::initializer_list<int> positions) {
    std::string out;
    for (const int p : positions) out += keys.gameKeyAt(p).value_or('.');
    return out;
}

TEST(KeyBindings, EachGameKeySitsOnItsDigitsUntilMoved) {
    const KeyBindings defaults;
    // Positions count up along the digits from row1 and keypad1: row1 + 2 is the 3 and keypad1 + 6
    // the keypad's 7. The row and the keypad give the same game keys.
    EXPECT_EQ(keysAt(defaults, {row1, row1 + 2, row1 + 1, row1 + 3, row0, keypad1 + 6, keypad0}),
              "1324070");
    EXPECT_EQ(keysAt(defaults, {row1 + 4, row1 + 5, keypad1 + 4, space, 4}), ".....");
    // 5 and 6 are no game key's, but their keys give their digits, as ever.
    EXPECT_EQ(defaults.digitAt(row1 + 4), '5');
    EXPECT_EQ(defaults.digitAt(keypad1 + 5), '6');
    EXPECT_EQ(defaults.digitAt(row1), '1');
    EXPECT_EQ(defaults.digitAt(4), std::nullopt);
    EXPECT_FALSE(defaults.moved());

    // The names are read in either case, and spec() gives D back as d.
    const auto read = KeyBindings::parse("1=a,3=D,2=s,4=w,0=kp5", defaults);
    ASSERT_TRUE(std::holds_alternative<KeyBindings>(read)) << std::get<std::string>(read);
    const KeyBindings& moved = std::get<KeyBindings>(read);
    // a d s w are the game's 1 3 2 4; the digits that were theirs are nobody's now.
    EXPECT_EQ(keysAt(moved, {4, 7, 22, 26, keypad1 + 4}), "13240");
    // Moving a game key empties both its places, row and keypad. The 7 was not named, so it keeps
    // its own.
    EXPECT_EQ(keysAt(moved, {row1, keypad1, row0, keypad0, row1 + 6}), "....7");
    EXPECT_EQ(moved.digitAt(keypad1 + 4), '0');  // the keypad's 5 is the moved 0 now
    // Only moved keys are listed, so 7, 9 and 8 are absent.
    EXPECT_EQ(moved.spec(), "1=a,3=d,2=s,4=w,0=kp5");
    EXPECT_EQ(moved.playerKeys(1), (std::array<std::string, 4>{"a", "d", "s", "w"}));
    EXPECT_EQ(moved.playerKeys(2), (std::array<std::string, 4>{"7", "9", "8", "kp5"}));

    // Read again over what was kept: the later word wins, and a key moved home is home again.
    const auto again = KeyBindings::parse("1=1,4=left", moved);
    ASSERT_TRUE(std::holds_alternative<KeyBindings>(again)) << std::get<std::string>(again);
    // With 1=1 the first key is back on its digit and drops out of the spec, while 3, 2 and 0 keep
    // the moves they had in the base.
    EXPECT_EQ(std::get<KeyBindings>(again).spec(), "3=d,2=s,4=left,0=kp5");
    // Home means both places again: row1 and keypad1 each give 1, and 80, the left arrow, gives 4.
    EXPECT_EQ(keysAt(std::get<KeyBindings>(again), {row1, keypad1, 80}), "114");
}

TEST(KeyBindings, RefusesClashesAndTheWindowsKeysNamingThem) {
    // A clash counts the keys still at home: 4=9 meets the 9 that nobody moved, and 0=kp1 meets
    // the 1 on the keypad. The error names the two in the order 1 3 2 4 7 9 8 0, whichever of them
    // was moved.
    const struct {
        const char* spec;
        const char* error;
    } cases[] = {
        {"1=a,7=a",
         "game keys 1 (Spelare 1 vänster) and 7 (Spelare 2 vänster) would share the key a"},
        {"4=9", "game keys 4 (Spelare 1 skjut) and 9 (Spelare 2 höger) would share the key 9"},
        {"0=kp1",
         "game keys 1 (Spelare 1 vänster) and 0 (Spelare 2 skjut) would share the key kp1"},
        {"1=p", "1=p: that key is the window's (P pauses)"},
        {"2=M", "2=M: that key is the window's (M turns the sound off and on)"},
        {"3=q", "3=q: that key is the window's (q ends the game)"},
        {"4=space", "4=space: that key is the window's (the space bar continues)"},
        {"5=a", "\"5=a\" is not GAMEKEY=KEY, a game key being one of 1 3 2 4 7 9 8 0"},
        {"1a", "\"1a\" is not GAMEKEY=KEY, a game key being one of 1 3 2 4 7 9 8 0"},
        {"1=a,,3=d", "\"\" is not GAMEKEY=KEY, a game key being one of 1 3 2 4 7 9 8 0"},
        {"1=a,1=b", "game key 1 is given twice"},
        {"1=f1",
         "\"f1\" is no key the game knows (a to z, 0 to 9, kp0 to kp9, left, right, up, "
         "down, minus, comma, period, slash, ...)"},
    };
    for (const auto& c : cases) {
        const auto read = KeyBindings::parse(c.spec, KeyBindings());
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.spec;
        EXPECT_EQ(std::get<std::string>(read), c.error) << c.spec;
    }
    // Swapping two players' keys clashes with nothing.
    EXPECT_TRUE(std::holds_alternative<KeyBindings>(
        KeyBindings::parse("1=7,7=1,3=9,9=3,2=8,8=2,4=0,0=4", KeyBindings())));
}

TEST(KeyBindings, KnowsEachKeyByNameAndByTheBrowsersCode) {
    const struct {
        const char* name;
        const char* webCode;
        int position;
    } cases[] = {{"a", "KeyA", 4},       {"z", "KeyZ", 29},           {"1", "Digit1", row1},
                 {"0", "Digit0", row0},  {"kp0", "Numpad0", keypad0}, {"left", "ArrowLeft", 80},
                 {"comma", "Comma", 54}, {"slash", "Slash", 56}};
    for (const auto& c : cases) {
        EXPECT_EQ(positionNamed(c.name), c.position) << c.name;
        EXPECT_EQ(positionOfWebCode(c.webCode), c.position) << c.webCode;
        EXPECT_EQ(nameOfPosition(c.position), c.name);
    }
    // Names are matched without regard to case; an unknown name or code gives no position rather
    // than a wrong one.
    EXPECT_EQ(positionNamed("LEFT"), 80);
    EXPECT_FALSE(positionNamed(""));
    EXPECT_FALSE(positionOfWebCode("F5"));
}

}  // namespace
}  // namespace rymd
