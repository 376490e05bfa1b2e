/*
 * Turns relay messages into bytes and back. Reading is strict: a wrong protocol, an unknown type,
 * a length that does not fit or a code not in its normal form gives nothing, so a caller gets a
 * whole message or none. Writing checks nothing and lays the fields out in the order the reader
 * expects, so the two must change together.
 */
#include "net/RelayWire.h"

#include "net/RelayRooms.h"

namespace rymd::net {
namespace {

constexpr std::uint8_t askType = 1, seatedType = 2, refusedType = 3;

// Reads a code whose length byte stands at `at` and whose letters must end the packet exactly:
// with `at` 4 and a length of 8 the packet has 13 bytes, and one more or less refuses it.
std::optional<std::string> codeAt(std::span<const std::uint8_t> bytes, std::size_t at,
                                  bool mayBeEmpty) {
    if (bytes.size() <= at) return std::nullopt;
    const std::size_t length = bytes[at];
    if (bytes.size() != at + 1 + length) return std::nullopt;
    if (length == 0) return mayBeEmpty ? std::optional<std::string>(std::string()) : std::nullopt;
    const std::string code(bytes.begin() + static_cast<std::ptrdiff_t>(at + 1), bytes.end());
    // A code in small letters is refused here, not corrected.
    auto normal = normalRoomCode(code);
    if (!normal || *normal != code) return std::nullopt;
    return code;
}

}  // namespace

std::string refusalText(RelayRefusal why) {
    switch (why) {
        case RelayRefusal::noSuchRoom:
            return "the relay has no room of that code";
        case RelayRefusal::roomFull:
            return "that room already has two players";
        case RelayRefusal::tooManyJoins:
            return "too many tries from this address: wait a minute";
        case RelayRefusal::relayFull:
            return "the relay has no room left for another game";
        case RelayRefusal::tooManyRooms:
            return "this address has too many rooms open on the relay";
    }
    return "the relay refused";
}

bool isRelayPacket(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'R' && bytes[1] == 'R';
}

std::optional<RelayMessage> readRelay(std::span<const std::uint8_t> bytes) {
    // The shortest message, an ask with code length 0, has five bytes; the check lets bytes[3] and
    // bytes[4] be read below.
    if (!isRelayPacket(bytes) || bytes.size() < 5 || bytes.size() > 64) return std::nullopt;
    if (bytes[2] != relayProtocol) return std::nullopt;
    switch (bytes[3]) {
        case askType:
            if (auto code = codeAt(bytes, 4, true)) return RelayAsk{*code};
            return std::nullopt;
        case seatedType: {
            if (bytes[4] != 1 && bytes[4] != 2) return std::nullopt;
            if (auto code = codeAt(bytes, 5, false)) return RelaySeated{bytes[4], *code};
            return std::nullopt;
        }
        case refusedType:
            // The bounds are the enum's first and last values: a new refusal must raise the 5, or
            // the reader drops it.
            if (bytes.size() != 5 || bytes[4] < 1 || bytes[4] > 5) return std::nullopt;
            return RelayRefused{static_cast<RelayRefusal>(bytes[4])};
    }
    return std::nullopt;
}

std::vector<std::uint8_t> writeRelay(const RelayMessage& message) {
    std::vector<std::uint8_t> bytes{'R', 'R', relayProtocol};
    auto code = [&](const std::string& text) {
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    };
    if (const auto* ask = std::get_if<RelayAsk>(&message)) {
        bytes.push_back(askType);
        code(ask->code);
    } else if (const auto* seated = std::get_if<RelaySeated>(&message)) {
        bytes.push_back(seatedType);
        bytes.push_back(static_cast<std::uint8_t>(seated->seat));
        code(seated->code);
    } else {
        bytes.push_back(refusedType);
        bytes.push_back(static_cast<std::uint8_t>(std::get<RelayRefused>(message).why));
    }
    return bytes;
}

}  // namespace rymd::net
