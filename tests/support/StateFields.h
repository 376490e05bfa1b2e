#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rymd::test {

// One field of an end state as the headless run writes it: "ships[2].x" and "288". Players and
// bonus boxes are counted from 1 in the path, as the game counts them.
struct StateField {
    std::string path;
    std::string value;  // as written: a number, or a string with its quotes
};

// Every field of a state text in the order the text gives them, so that two states can be told
// apart by the first field that differs. Nothing when the text is not JSON.
std::optional<std::vector<StateField>> stateFields(std::string_view json);

}  // namespace rymd::test
