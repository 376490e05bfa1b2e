#pragma once

#include <optional>
#include <string>

#include "net/Packets.h"

namespace rymd::net {

// The game both sides agreed on: the host's (ship 1's) pace and clock.
struct Agreement {
    int fps = 0;
    double clock = 0;
};

// Why this side will not play with a peer whose Hello is `theirs`, naming both sides' values,
// or nothing when they may play. Both sides run the same check on each other's Hello, so both
// refuse, each with its own message.
std::optional<std::string> refusal(const Hello& mine, const Hello& theirs);
std::string refusal(const Hello& mine, const ForeignHello& theirs);

// What the two Hellos settle, once refusal() has found nothing to refuse.
Agreement agree(const Hello& mine, const Hello& theirs);

}  // namespace rymd::net
