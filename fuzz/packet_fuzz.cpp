// The network packet reader and the lockstep session on any bytes. A datagram the reader takes
// is written back to exactly the same bytes (one packet, one encoding); one it refuses has a
// fault. Then the same bytes, cut into datagrams, go to a session in play as from a hostile
// peer: nothing may crash, and the keys the session admits for the peer's ship are only keys
// that ship may send, tick after tick in order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <variant>

#include "net/LockstepSession.h"
#include "net/PacketCodec.h"
#include "net/SeatKeys.h"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "packet reader broken: %s\n", what);
    std::abort();
}

void readOne(std::span<const std::uint8_t> bytes) {
    const rymd::net::ReadResult read = rymd::net::readPacket(bytes);
    if (const auto* packet = std::get_if<rymd::net::Packet>(&read)) {
        const auto again = rymd::net::writePacket(*packet);
        require(
            again.size() == bytes.size() && std::equal(again.begin(), again.end(), bytes.begin()),
            "a packet read writes back otherwise");
    } else if (const auto* foreign = std::get_if<rymd::net::ForeignHello>(&read)) {
        require(foreign->protocol != rymd::net::protocolVersion, "our protocol read as foreign");
        require(!foreign->programVersion.empty() &&
                    foreign->programVersion.size() <= rymd::net::maxProgramVersion,
                "a foreign version out of bounds");
    } else {
        require(static_cast<std::size_t>(std::get<rymd::net::Fault>(read)) < rymd::net::faultKinds,
                "an unknown fault");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rymd::net;
    readOne({data, size});

    SessionConfig config;
    config.programVersion = "0.1.0";
    config.seat = 1;
    config.fps = 60;
    config.inputDelay = 2;
    config.session = 100;
    LockstepSession session(config);
    Hello hello;
    hello.programVersion = "0.1.0";
    hello.seat = 2;
    hello.peerSession = 100;
    Micros now{1'000'000};
    session.receive(writePacket({1, 200, hello}), now);
    require(session.phase() == Phase::playing, "the handshake did not connect");

    // Datagrams: a length byte, then that many bytes.
    std::int64_t expected = 0;
    for (std::size_t at = 0; at < size;) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        const std::span<const std::uint8_t> datagram(data + at + 1, length);
        at += 1 + length;
        readOne(datagram);
        session.receive(datagram, now);
        now += Micros{1000};
        for (const auto& out : session.outgoing(now))
            require(std::holds_alternative<Packet>(readPacket(out)),
                    "the session sent a bad packet");
        while (const auto keys = session.beginTick(now)) {
            require(keys->tick == expected++, "ticks out of order");
            require(keys->ship1.empty(), "keys of this side that no one pressed");
            require(keys->ship2.size() <= maxKeysPerTick, "too many keys in a tick");
            for (char key : keys->ship2)
                require(seatMaySend(2, key), "a key the peer may not send");
        }
    }
    return 0;
}
