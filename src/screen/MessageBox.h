#pragma once

#include <string>
#include <string_view>

#include "screen/Screen.h"

namespace rymd {

// Prints text on a text row, centred on the 80 columns: the start column is 41 minus half
// the length, halves going to the even column. The cursor stays after the text.
void printCentered(Screen& screen, float row, std::string_view text);

// The middle row of the box: the message cut or filled to exactly 29 characters, framed.
std::string messageRow(std::string_view message);

// A blue framed box over rows 11 to 13, columns 24 to 56, holding the message. Keys already
// waiting are thrown away, so only a space pressed after the box appeared closes it. The text
// colour is 7 afterwards.
void showMessageBox(Screen& screen, std::string_view message);

}  // namespace rymd
