#pragma once

#include <string_view>

namespace rymd {

// The keys the game itself takes: both players' steering and fire, the space bar, and q.
// While the game is paused one of these goes on and still reaches the game, so a player who
// simply starts playing again loses nothing; any other key leaves the pause alone.
inline bool isGameKey(char key) {
    return key != '\0' && std::string_view("12347890 q").find(key) != std::string_view::npos;
}

// The pause key that types a letter, either case: a pause is the front end's, never the game's.
inline bool isPauseKey(char key) {
    return key == 'p' || key == 'P';
}

// Likewise the key that turns the sound off and on.
inline bool isSoundKey(char key) {
    return key == 'm' || key == 'M';
}

}  // namespace rymd
