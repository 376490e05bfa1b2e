/*
 * Asks a relay for a seat by repeating one request over the link until an answer, a stop, a lost
 * link or the time limit ends the loop. Failures come back as text in the variant.
 */
#include "net/RelayClient.h"

namespace rymd::net {

std::variant<RelaySeated, std::string> askSeat(Link& link, const std::string& code,
                                               std::chrono::milliseconds within,
                                               const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::vector<std::uint8_t> ask = writeRelay(RelayAsk{code});
    // Set a second back, so the first round sends at once.
    auto asked = start - std::chrono::seconds{1};
    while (Clock::now() - start < within) {
        if (link.disconnected()) return std::string("the relay could not be reached");
        if (stop && stop()) return std::string("stopped before the relay answered");
        if (Clock::now() - asked >= std::chrono::milliseconds{200}) {
            link.send(ask);
            asked = Clock::now();
        }
        link.service(std::chrono::milliseconds{10});
        // Only the relay speaks before a seat is given; anything else is nobody's.
        for (int i = 0; i < 64; ++i) {
            // Reading at most 64 datagrams a round lets the stop and time checks run even under a
            // steady stream.
            const auto bytes = link.receive();
            if (!bytes) break;
            const auto message = readRelay(*bytes);
            if (!message) continue;
            if (const auto* seated = std::get_if<RelaySeated>(&*message)) {
                // A seat in a room other than the one asked for is passed over.
                if (code.empty() || seated->code == code) return *seated;
            } else if (const auto* refused = std::get_if<RelayRefused>(&*message)) {
                return refusalText(refused->why);
            }
        }
    }
    return std::string("the relay did not answer");
}

}  // namespace rymd::net
