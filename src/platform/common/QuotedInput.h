#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rymd {

// Text from outside (an option's value, a script's token) as an error message quotes it: in
// single quotes, anything unprintable escaped as \xHH so the message is safe on a terminal,
// and cut after `limit` characters with a note of the whole length, so a ten-megabyte line
// gives a one-line message.
std::string quotedInput(std::string_view text, std::size_t limit = 60);

}  // namespace rymd
