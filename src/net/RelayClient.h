#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <variant>

#include "net/Link.h"
#include "net/RelayWire.h"

namespace rymd::net {

// A seat in a relay's room, asked for over a link to the relay: `code` "" for a new room. Asks
// again every 200 ms until the relay answers (the packets go unreliable), for at most `within`
// or until `stop` says so. The seat, or what went wrong. The link's game packets, which follow
// the answer, stay in it for the session.
std::variant<RelaySeated, std::string> askSeat(Link& link, const std::string& code,
                                               std::chrono::milliseconds within,
                                               const std::function<bool()>& stop);

}  // namespace rymd::net
