/*
 * Turns a text such as "1=a,0=left" into moves of game keys to other keys, and answers which game
 * key a pressed position stands for. One table ties each key's name, position number and browser
 * code together, and the lookups search it. Bindings hold one optional position per game key,
 * indexed as in gameKeys; an empty one means the key still sits on its digit, both in the row and
 * on the keypad. parse() refuses reserved and shared keys, and the lookups rely on that, since
 * they take the first match.
 */
#include "platform/common/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace rymd {
namespace {

struct NamedKey {
    std::string name;
    int position;
    std::string webCode;
};

// The keys a game key can move to: letters, digits, the keypad's digits, arrows and the
// punctuation of the main block. Modifiers, Tab, Enter and the function keys stay out: the
// browser keeps Ctrl, Alt, Meta, Tab and F5, the window its F keys.
const std::vector<NamedKey>& namedKeys() {
    // Built on the first call and kept from then on, so the lookups can walk it by reference.
    static const std::vector<NamedKey> keys = [] {
        std::vector<NamedKey> list = {
            {"space", keyPosition::space, "Space"},
            {"minus", 45, "Minus"},
            {"equals", 46, "Equal"},
            {"leftbracket", 47, "BracketLeft"},
            {"rightbracket", 48, "BracketRight"},
            {"backslash", 49, "Backslash"},
            {"semicolon", 51, "Semicolon"},
            {"apostrophe", 52, "Quote"},
            {"grave", 53, "Backquote"},
            {"comma", 54, "Comma"},
            {"period", 55, "Period"},
            {"slash", 56, "Slash"},
            {"right", 79, "ArrowRight"},
            {"left", 80, "ArrowLeft"},
            {"down", 81, "ArrowDown"},
            {"up", 82, "ArrowUp"},
            {"nonusbackslash", 100, "IntlBackslash"},
        };
        for (int i = 0; i < 26; ++i) {
            const char letter = static_cast<char>('a' + i);
            list.push_back({std::string(1, letter), 4 + i,
                            "Key" + std::string(1, static_cast<char>('A' + i))});
        }
        for (int i = 0; i < 10; ++i) {
            // The 0 key comes after 9, so i = 9 gives (9 + 1) % 10 = 0. defaultDigit() counts the
            // same way, and the two must stay in step.
            const std::string digit(1, static_cast<char>('0' + (i + 1) % 10));  // 1 ... 9, 0
            list.push_back({digit, keyPosition::row1 + i, "Digit" + digit});
            list.push_back({"kp" + digit, keyPosition::keypad1 + i, "Numpad" + digit});
        }
        return list;
    }();
    return keys;
}

// The window's own keys by where they sit on a US keyboard; the window goes by their marking,
// so under another layout these are the keys most likely to type them.
struct Reserved {
    int position;
    const char* what;
};
// The letter positions follow the 4 + i rule of namedKeys(): m is 4 + 12 = 16, p is 4 + 15 = 19, q
// is 4 + 16 = 20.
constexpr Reserved reserved[] = {
    {19, "P pauses"},
    {16, "M turns the sound off and on"},
    {20, "q ends the game"},
    {keyPosition::space, "the space bar continues"},
};

// Gives an offset to add to row1 or keypad1, not the digit's value: '1' gives 0, '7' gives 6.
// Nothing for a character that is no digit; callers that dereference at once pass digits only.
std::optional<int> defaultDigit(char gameKey) {
    if (gameKey < '0' || gameKey > '9') return std::nullopt;
    return gameKey == '0' ? 9 : gameKey - '1';  // 0 is the tenth key of its row
}

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower() is undefined for a negative char, so each byte goes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Case does not matter: the table's names are all lower case, so only the input is folded.
std::optional<int> positionNamed(std::string_view name) {
    const std::string wanted = lower(name);
    for (const NamedKey& key : namedKeys()) {
        if (wanted == key.name) return key.position;
    }
    return std::nullopt;
}

std::optional<int> positionOfWebCode(std::string_view code) {
    for (const NamedKey& key : namedKeys()) {
        if (code == key.webCode) return key.position;
    }
    return std::nullopt;
}

// A position outside the table gets a text such as "key 200", which positionNamed() cannot read
// back.
std::string nameOfPosition(int position) {
    for (const NamedKey& key : namedKeys()) {
        if (key.position == position) return key.name;
    }
    return "key " + std::to_string(position);
}

// The order of gameKeys carries the meaning: four keys a player, in the order of roles. Index 5
// gives 5 / 4 + 1 = 2 and 5 % 4 = 1, so "Spelare 2 höger".
std::string roleOf(char gameKey) {
    static constexpr const char* roles[] = {"vänster", "höger", "rakt fram", "skjut"};
    const std::size_t at = static_cast<std::size_t>(
        std::find(KeyBindings::gameKeys.begin(), KeyBindings::gameKeys.end(), gameKey) -
        KeyBindings::gameKeys.begin());
    if (at >= KeyBindings::gameKeys.size()) return std::string(1, gameKey);
    return "Spelare " + std::to_string(at / 4 + 1) + " " + roles[at % 4];
}

std::optional<std::string> KeyBindings::reservedFor(int position) {
    for (const Reserved& r : reserved) {
        if (r.position == position) return r.what;
    }
    return std::nullopt;
}

// Gives gameKeys.size() for a character that is no game key, so check the result before indexing
// with it.
std::size_t KeyBindings::slot(char gameKey) {
    return static_cast<std::size_t>(std::find(gameKeys.begin(), gameKeys.end(), gameKey) -
                                    gameKeys.begin());
}

std::optional<char> KeyBindings::gameKeyAt(int position) const {
    for (std::size_t i = 0; i < gameKeys.size(); ++i) {
        if (moved_[i]) {
            if (*moved_[i] == position) return gameKeys[i];
            // A moved key no longer answers to its digit, in the row or on the keypad, which frees
            // both for others.
            continue;
        }
        const int digit = *defaultDigit(gameKeys[i]);
        if (position == keyPosition::row1 + digit || position == keyPosition::keypad1 + digit) {
            return gameKeys[i];
        }
    }
    return std::nullopt;
}

std::optional<char> KeyBindings::digitAt(int position) const {
    // Bindings go first: after "7=5" the 5 of the row gives '7', while the keypad's 5 still gives
    // '5'.
    if (const auto key = gameKeyAt(position)) return key;
    for (const char digit : {'5', '6'}) {
        const int at = *defaultDigit(digit);
        if (position == keyPosition::row1 + at || position == keyPosition::keypad1 + at) {
            return digit;
        }
    }
    return std::nullopt;
}

std::string KeyBindings::keyOf(char gameKey) const {
    const std::size_t at = slot(gameKey);
    if (at >= gameKeys.size()) return {};
    return moved_[at] ? nameOfPosition(*moved_[at]) : std::string(1, gameKey);
}

std::array<std::string, 4> KeyBindings::playerKeys(int player) const {
    std::array<std::string, 4> keys;
    for (std::size_t i = 0; i < 4; ++i) keys[i] = keyOf(gameKeys[(player == 2 ? 4 : 0) + i]);
    return keys;
}

bool KeyBindings::moved() const {
    return std::any_of(moved_.begin(), moved_.end(), [](const auto& m) { return m.has_value(); });
}

// Lists only moved keys, in gameKeys order, so parse() needs a base with nothing moved to rebuild
// the same bindings from it.
std::string KeyBindings::spec() const {
    std::string text;
    for (std::size_t i = 0; i < gameKeys.size(); ++i) {
        if (!moved_[i]) continue;
        if (!text.empty()) text += ',';
        text += std::string(1, gameKeys[i]) + "=" + nameOfPosition(*moved_[i]);
    }
    return text;
}

std::variant<KeyBindings, std::string> KeyBindings::parse(std::string_view spec,
                                                          const KeyBindings& base) {
    // Works on a copy, so game keys the spec leaves out keep what base gave them.
    KeyBindings bindings = base;
    std::array<bool, 8> given{};
    while (!spec.empty()) {
        const std::size_t comma = spec.find(',');
        const std::string_view item = spec.substr(0, comma);
        // A comma at the very end is accepted, as nothing is left to read; an empty item elsewhere
        // is refused for lacking its "=".
        spec = comma == std::string_view::npos ? std::string_view() : spec.substr(comma + 1);
        const std::size_t eq = item.find('=');
        const std::string_view game = item.substr(0, eq);
        const std::size_t at = game.size() == 1 ? slot(game.front()) : gameKeys.size();
        if (eq == std::string_view::npos || at >= gameKeys.size()) {
            return "\"" + std::string(item) +
                   "\" is not GAMEKEY=KEY, a game key being one of 1 3 2 4 7 9 8 0";
        }
        // Counts only this spec's items, so overriding a move from base is no duplicate.
        if (given[at]) return "game key " + std::string(game) + " is given twice";
        given[at] = true;
        const std::string_view name = item.substr(eq + 1);
        const auto position = positionNamed(name);
        if (!position) {
            return "\"" + std::string(name) +
                   "\" is no key the game knows (a to z, 0 to 9, kp0 to kp9, left, right, up, "
                   "down, minus, comma, period, slash, ...)";
        }
        if (const auto what = reservedFor(*position)) {
            return std::string(game) + "=" + std::string(name) + ": that key is the window's (" +
                   *what + ")";
        }
        // Moved back onto its own digit, a game key is where it always was.
        const int digit = *defaultDigit(game.front());
        // "1=1" clears any move from base and brings the keypad's 1 back too; "1=kp1" is stored as
        // a move, so the row's 1 stops working.
        bindings.moved_[at] =
            *position == keyPosition::row1 + digit ? std::nullopt : std::optional<int>(*position);
    }
    // Every key at most one game key's, the digits left where they were included.
    for (std::size_t i = 0; i < gameKeys.size(); ++i) {
        // Checked only after the whole spec is applied, so a swap such as "1=3,3=1" passes,
        // whereas "1=3" alone clashes with the 3 still on its digit.
        std::vector<int> mine;
        if (bindings.moved_[i]) {
            mine.push_back(*bindings.moved_[i]);
        } else {
            const int digit = *defaultDigit(gameKeys[i]);
            mine = {keyPosition::row1 + digit, keyPosition::keypad1 + digit};
        }
        for (const int position : mine) {
            // gameKeyAt() gives the first game key that matches, so of two sharing a position the
            // earlier finds itself and the later finds the earlier.
            const auto owner = bindings.gameKeyAt(position);
            if (owner && *owner != gameKeys[i]) {
                const auto [first, second] = std::minmax(slot(*owner), i);
                return "game keys " + std::string(1, gameKeys[first]) + " (" +
                       roleOf(gameKeys[first]) + ") and " + std::string(1, gameKeys[second]) +
                       " (" + roleOf(gameKeys[second]) + ") would share the key " +
                       nameOfPosition(position);
            }
        }
    }
    return bindings;
}

}  // namespace rymd
