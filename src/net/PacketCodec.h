#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "net/Packets.h"

namespace rymd::net {

// Why a packet was dropped unread. Nothing that arrives is trusted: every size is bounded and
// every field range-checked before anything is kept.
enum class Fault : std::uint8_t {
    tooShort,       // ends before a field it announces
    tooLong,        // over maxPacketSize, or bytes left after the last field
    notOurs,        // another program's bytes: no 'R' 'D'
    wrongProtocol,  // a packet other than a Hello of a protocol we do not speak
    unknownType,
    badField,  // a field out of its range, or fields that contradict each other
};
inline constexpr std::size_t faultKinds = 6;
std::string_view faultName(Fault fault);

using ReadResult = std::variant<Packet, ForeignHello, Fault>;

// Reads one datagram. A packet it returns keeps every promise Packets.h makes.
ReadResult readPacket(std::span<const std::uint8_t> bytes);

// The bytes of a packet. Throws std::invalid_argument for a packet the reader would refuse:
// only our own code writes packets, and a fault there must not reach the wire.
std::vector<std::uint8_t> writePacket(const Packet& packet);

}  // namespace rymd::net
