#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace rymd {

// The parts one after another, in one string made once: the messages are built of many
// pieces, and a chain of + makes a string for each (which the page pays for in its download).
std::string joined(std::initializer_list<std::string_view> parts);

}  // namespace rymd
