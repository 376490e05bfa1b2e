// The relay's rooms on any bytes from a few peers at a few addresses, with time passing, sides
// leaving and rooms expiring: nothing may crash, a room packet the reader takes writes back to
// the same bytes, and what the relay passes on keeps its promises: a game packet is passed
// unchanged, only to the other seat of the sender's room, and only what the sender's seat may
// say (a Hello of its ship, its ship's keys, its first session).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <variant>

#include "net/PacketCodec.h"
#include "net/RelayRooms.h"
#include "net/RelayWire.h"
#include "net/SeatKeys.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "relay broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rymd::net;
    if (const auto message = readRelay({data, size})) {
        const auto again = writeRelay(*message);
        require(again.size() == size && std::equal(again.begin(), again.end(), data),
                "a room packet read writes back otherwise");
    }

    RelayLimits limits;
    limits.maxRooms = 3;
    limits.joinsPerMinute = 6;
    limits.packetBurst = 20;
    std::uint32_t counter = 0;
    RelayRooms relay(limits, [&] { return counter++ * 2654435761u; });
    struct Seat {
        std::string code;
        int seat = 0;
        std::uint32_t session = 0;
    };
    std::map<PeerId, Seat> seats;  // what each peer was told
    RelayClock::time_point now{};

    // Records: peer and what it does (1 byte), a time step (1), a length (1), the bytes.
    for (std::size_t at = 0; at + 3 <= size;) {
        const PeerId peer = 1 + (data[at] & 3);
        const int action = data[at] >> 6;
        const std::string address = (data[at] & 4) ? "a" : "b";
        now += std::chrono::milliseconds{data[at + 1] * 50};
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const std::span<const std::uint8_t> bytes(data + at + 3, length);
        at += 3 + length;
        if (action == 3) {
            relay.left(peer);
            seats.erase(peer);
            continue;
        }
        if (action == 2) {
            for (const PeerId gone : relay.expire(now)) seats.erase(gone);
        }
        // A room packet too, now and then, so that peers get seats.
        const bool ask = action == 1 && length > 0;
        std::vector<std::uint8_t> sent(bytes.begin(), bytes.end());
        if (ask) {
            const bool fresh = bytes[0] & 1 || seats.empty();
            sent = writeRelay(RelayAsk{fresh ? "" : seats.begin()->second.code});
        }
        for (const auto& out : relay.receive(peer, address, sent, now)) {
            if (isRelayPacket(out.bytes)) {
                require(out.peer == peer, "a room packet to another peer");
                const auto message = readRelay(out.bytes);
                require(message.has_value(), "the relay wrote a bad room packet");
                if (const auto* seated = std::get_if<RelaySeated>(&*message)) {
                    auto& known = seats[peer];
                    require(known.code.empty() || known.code == seated->code, "a seat moved");
                    known.code = seated->code;
                    known.seat = seated->seat;
                }
                continue;
            }
            require(out.bytes == sent, "a game packet changed on its way");
            require(out.peer != peer, "a game packet back to its sender");
            const auto from = seats.find(peer);
            const auto to = seats.find(out.peer);
            require(from != seats.end() && to != seats.end(), "a game packet without seats");
            require(from->second.code == to->second.code, "a game packet to another room");
            require(from->second.seat != to->second.seat, "a game packet to the same seat");
            const ReadResult read = readPacket(out.bytes);
            require(!std::holds_alternative<Fault>(read), "a malformed packet passed on");
            if (const auto* packet = std::get_if<Packet>(&read)) {
                if (from->second.session == 0) from->second.session = packet->session;
                require(packet->session == from->second.session, "another session passed on");
                if (const auto* hello = std::get_if<Hello>(&packet->body))
                    require(hello->seat == from->second.seat, "a Hello of the other seat");
                if (const auto* keys = std::get_if<Keys>(&packet->body)) {
                    for (const TickKey& key : keys->keys)
                        require(seatMaySend(from->second.seat, key.key), "the other ship's key");
                }
            }
        }
        require(relay.rooms() <= limits.maxRooms, "more rooms than the limit");
    }
    return 0;
}
