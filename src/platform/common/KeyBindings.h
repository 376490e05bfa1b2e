#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rymd {

// Physical key positions, numbered as USB keyboards number them (and SDL's scancodes do).
namespace keyPosition {
inline constexpr int row1 = 30;  // the number row runs 1 to 9, then 0
inline constexpr int row0 = 39;
inline constexpr int space = 44;
inline constexpr int keypad1 = 89;  // the keypad likewise
inline constexpr int keypad0 = 98;
}  // namespace keyPosition

// A key by where it sits, by the name `--keys` and the settings file give it (the US layout's
// marking: "a", "kp4", "left"), and by the browser's KeyboardEvent.code for the same place.
std::optional<int> positionNamed(std::string_view name);  // any case
std::optional<int> positionOfWebCode(std::string_view code);
std::string nameOfPosition(int position);

// The keys each player steers and fires with. Each of the game's eight keys ('1' ... '0')
// sits on its digit of the number row and of the keypad, or on the one key it is moved to;
// either way it enters the game as that game key, so recordings, replays and the rules never
// see a difference. No two game keys share a key, and the keys the window keeps for itself
// (P, M, q, the space bar) are no game key's.
class KeyBindings {
  public:
    // The game keys in the order the players' keys are told: left, right, straight, fire.
    static constexpr std::array<char, 8> gameKeys{'1', '3', '2', '4', '7', '9', '8', '0'};

    // "1=a,3=d,2=s,4=w" moves those game keys onto those keys, from `base`. An error says
    // what is wrong, naming both game keys of a clash.
    static std::variant<KeyBindings, std::string> parse(std::string_view spec,
                                                        const KeyBindings& base);

    // The game key on this key, if any.
    std::optional<char> gameKeyAt(int position) const;
    // The digit this key gives: its game key's, or 5 and 6 on the number row and the keypad,
    // which are no game key's but are digits all the same (unless a game key was moved there).
    std::optional<char> digitAt(int position) const;
    // The name of the key a game key is on: "a", or its digit while it is where it always was.
    std::string keyOf(char gameKey) const;
    // A player's keys as the title and the help say them: left, right, straight, fire.
    std::array<std::string, 4> playerKeys(int player) const;
    // The game keys moved, as parse reads them ("1=a,3=d"); empty when none is.
    std::string spec() const;
    bool moved() const;
    // What the window keeps this key for, if it is one of its own (P, M, q, the space bar).
    static std::optional<std::string> reservedFor(int position);

  private:
    static std::size_t slot(char gameKey);
    std::array<std::optional<int>, 8> moved_{};  // the key each game key was moved to
};

// "Spelare 1 vänster": a game key's role, in the game's language.
std::string roleOf(char gameKey);

}  // namespace rymd
