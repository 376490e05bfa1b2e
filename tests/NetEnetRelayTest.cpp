#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/EnetRelay.h"
#include "net/EnetTransport.h"

namespace rymd::net {
namespace {

// One machine cannot take every slot of a relay: past its limit of connections at once, a new
// one from the same address is turned away at once. Bounded in rounds and in time.
TEST(NetEnetRelay, OneAddressHoldsAtMostItsShareOfConnections) {
    auto relay = EnetRelay::listen(0, {}, "127.0.0.1");
    ASSERT_NE(relay->port(), 0);
    std::vector<std::unique_ptr<EnetTransport>> sides;
    for (int i = 0; i < 34; ++i) sides.push_back(EnetTransport::join("127.0.0.1", relay->port()));
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 3000; ++round) {
        relay->service(std::chrono::milliseconds{1});
        int settled = 0;
        for (auto& side : sides) {
            side->service(std::chrono::milliseconds{0});
            settled += side->disconnected() || side->connected();
        }
        if (settled == 34 && relay->peers() + relay->turnedAway() == 34) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds{5}) break;
    }
    EXPECT_EQ(relay->peers(), 32u);
    EXPECT_EQ(relay->turnedAway(), 2u);
    int gone = 0;
    for (auto& side : sides) gone += side->disconnected();
    EXPECT_EQ(gone, 2);
}

}  // namespace
}  // namespace rymd::net
