#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/Link.h"

namespace rymd::net {

// A transport that could not start: an address that does not resolve, a port in use.
struct NetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The packets of a networked game over UDP, through ENet, to exactly one other side. ENet
// keeps the connection and its timeouts; the packets themselves go unreliable, because the
// lockstep session sends every unacknowledged key again in each packet and would only be
// held up by ENet's retransmissions. Only this file's source includes ENet.
class EnetTransport final : public Link {
  public:
    // Waits for one other side on UDP `port` (0: any free port, see port()) at `bindAddress`
    // ("" for every address of the machine).
    static std::unique_ptr<EnetTransport> host(std::uint16_t port,
                                               const std::string& bindAddress = "");
    // Connects to a host; connected() says when it has answered.
    static std::unique_ptr<EnetTransport> join(const std::string& hostName, std::uint16_t port);
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    std::uint16_t port() const;  // the UDP port this side listens on
    bool connected() const;
    bool disconnected() const override;  // the other side went away (or never answered)

    // Sends one datagram to the other side; without one yet it is dropped and counted.
    void send(std::span<const std::uint8_t> bytes) override;
    // Moves packets in and out for at most `wait` (capped at a tenth of a second) and at most
    // a few hundred events, so a flood cannot hold the game; never blocks longer.
    void service(std::chrono::milliseconds wait) override;
    // The next datagram that arrived, oldest first.
    std::optional<std::vector<std::uint8_t>> receive() override;

    struct Counts {
        std::uint64_t sent = 0;
        std::uint64_t received = 0;
        std::uint64_t unsent = 0;        // sent before there was anyone to send to
        std::uint64_t oversized = 0;     // dropped by size before reading
        std::uint64_t inboxFull = 0;     // arrived faster than the game takes them
        std::uint64_t refusedPeers = 0;  // a second side that tried to connect
    };
    const Counts& counts() const { return counts_; }

  private:
    struct Impl;
    explicit EnetTransport(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::deque<std::vector<std::uint8_t>> inbox_;
    Counts counts_;
};

}  // namespace rymd::net
