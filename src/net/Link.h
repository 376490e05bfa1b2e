#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rymd::net {

// Datagrams to and from the other side of a game, whatever carries them: UDP through ENet
// natively, a WebSocket on the page, memory in a test.
class Link {
  public:
    virtual ~Link() = default;
    // Sends one datagram; dropped (and counted, where the link counts) while there is nobody.
    virtual void send(std::span<const std::uint8_t> bytes) = 0;
    // Moves datagrams in and out, waiting at most `wait` for something to happen.
    virtual void service(std::chrono::milliseconds wait) = 0;
    // The next datagram that arrived, oldest first.
    virtual std::optional<std::vector<std::uint8_t>> receive() = 0;
    // The other side is gone for good (or was never reached), so nothing more will come.
    virtual bool disconnected() const = 0;
};

}  // namespace rymd::net
