#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "net/EnetTransport.h"
#include "net/RelayRooms.h"

namespace rymd::net {

// A relay for native players over UDP, through ENet: RelayRooms over an ENet host of many
// peers. Only this file's source and EnetTransport's include ENet.
class EnetRelay {
  public:
    // Listens on UDP `port` (0: any free port, see port()) at `bindAddress` ("" for every
    // address of the machine); throws NetError.
    static std::unique_ptr<EnetRelay> listen(std::uint16_t port, RelayLimits limits = {},
                                             const std::string& bindAddress = "");
    ~EnetRelay();
    EnetRelay(const EnetRelay&) = delete;
    EnetRelay& operator=(const EnetRelay&) = delete;

    std::uint16_t port() const;
    // Moves packets for at most `wait` (capped at a tenth of a second) and a bounded number
    // of events; frees silent rooms and drops peers that never asked for a seat.
    void service(std::chrono::milliseconds wait);
    const RelayRooms& rooms() const;
    std::size_t peers() const;
    std::uint64_t turnedAway() const;  // connections over an address's limit

  private:
    struct Impl;
    explicit EnetRelay(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Runs a relay until `stop` says so, saying its port at once and its counts at the end.
int runRelay(std::uint16_t port, std::ostream& errors, const std::function<bool()>& stop);

}  // namespace rymd::net
