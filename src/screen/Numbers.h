#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rymd {

// Decimal text of a number as the game prints and builds its draw strings: a blank in front
// of a value that is not negative, "-" in front of a negative one, nothing after. Whole
// numbers carry no point, so a score of 3.0 reads " 3".
std::string numberText(int value);
std::string numberText(float value);

// The one writer of whole numbers, for numberText and the pen's placement and turn texts:
// writes numberText(value) at `out`, which has room for numberTextRoom characters, and
// returns the end. The room is a blank or a sign and the ten digits of an int.
inline constexpr std::size_t numberTextRoom = 11;
char* putNumberText(char* out, int value);

// Nearest 16-bit integer, halves to the even neighbour (24.5 gives 24, 25.5 gives 26).
// Values beyond the 16-bit range give its nearest end.
std::int16_t roundToInt(float value);

// Largest whole number not above the value.
float floorOf(float value);

}  // namespace rymd
