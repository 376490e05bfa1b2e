/*
 * Turns a datagram into a checked Packet and a Packet back into bytes. Reading goes through a
 * Cursor in wire order: readPacket judges the header, readBody fills the struct for the type byte,
 * and validBody judges the finished values. Writing runs the same validBody first and then lays
 * the fields down with a Writer, so a packet that can be written can also be read. The order of
 * reads in readBody and of writes in writePacket is the wire layout, so the two must change
 * together.
 */
#include "net/PacketCodec.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace rymd::net {
namespace {

constexpr std::uint8_t magic0 = 'R';
constexpr std::uint8_t magic1 = 'D';

// Reads fields front to back; once a field runs past the end every later read fails too, so
// a reader checks once, at the end, whether the packet held what it announced.
class Cursor {
  public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t number(std::size_t width) {
        // at_ moves only after this check passes, so it never goes beyond the size and the
        // unsigned subtraction cannot wrap. A failed read leaves at_ where it was.
        if (!ok_ || bytes_.size() - at_ < width) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        // Lowest byte first: the bytes 34 12 give 0x34 | 0x12 << 8 = 0x1234. The byte is widened
        // before the shift, because shifts of up to 56 bits would not fit the int it would
        // otherwise become.
        for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{bytes_[at_ + i]} << (8 * i);
        at_ += width;
        return value;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(number(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(number(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
    std::uint64_t u64() { return number(8); }

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

class Writer {
  public:
    void number(std::uint64_t value, std::size_t width) {
        // The mirror of Cursor::number: 0x1234 with width 2 becomes 34 12. Bits above the width
        // are dropped.
        for (std::size_t i = 0; i < width; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void u8(std::uint8_t v) { number(v, 1); }
    void u16(std::uint16_t v) { number(v, 2); }
    void u32(std::uint32_t v) { number(v, 4); }
    void u64(std::uint64_t v) { number(v, 8); }
    // Moves the buffer out, so this is the last call on a Writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

// The bits of a double and back (std::bit_cast is missing from the browser build's library).
double doubleOf(std::uint64_t bits) {
    double value;
    // Copying the bytes is a defined way to reinterpret them; reading through a cast pointer would
    // break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool printable(char c) {
    // Holds whether char is signed or not: a byte from 0x80 up is either negative and fails the
    // first test, or too large and fails the second.
    return c >= 0x20 && c <= 0x7e;
}
bool validKeyByte(std::uint8_t c) {
    return c == ' ' || (c > 0x20 && c <= 0x7e);
}
bool validFps(std::uint16_t fps) {
    return fps == 0 || (fps >= 10 && fps <= 240);
}
bool validClock(double clock) {
    // A clock read off the wire can be any bit pattern, NaN and infinity included. 86400 itself is
    // refused, as a day's seconds end just before it.
    return std::isfinite(clock) && clock >= 0 && clock < 86400;
}

// The part of a Hello every protocol keeps: a length and that many printable characters.
std::optional<std::string> readVersion(Cursor& in) {
    // An empty result has two meanings, which the caller tells apart by in.ok(): false when the
    // bytes ran out, true when the length or a character is bad.
    const std::uint8_t length = in.u8();
    if (!in.ok() || length == 0 || length > maxProgramVersion) return std::nullopt;
    std::string version;
    for (std::uint8_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(in.u8());
        if (!in.ok()) return std::nullopt;
        if (!printable(c)) return std::nullopt;
        version += c;
    }
    return version;
}

bool validHello(const Hello& hello) {
    if (hello.programVersion.empty() || hello.programVersion.size() > maxProgramVersion)
        return false;
    for (char c : hello.programVersion)
        if (!printable(c)) return false;
    // peerSession, stamp, echo and echoHeld are not checked, so whoever uses them must expect any
    // value.
    return validFps(hello.fps) && validClock(hello.clock) && (hello.seat == 1 || hello.seat == 2);
}

bool validKeys(const Keys& keys) {
    if (keys.tickCount > maxTicksPerPacket || keys.keys.size() > maxKeysPerPacket) return false;
    // ackNext may be one past maxTick, because it names the first tick that has not arrived yet.
    if (keys.ackNext > maxTick + 1u || keys.firstTick > maxTick) return false;
    // Summed in 64 bits so it cannot wrap. The end is exclusive: firstTick = maxTick with one tick
    // passes, with two it fails.
    if (std::uint64_t{keys.firstTick} + keys.tickCount > std::uint64_t{maxTick} + 1) return false;
    if (keys.tickCount == 0 && !keys.keys.empty()) return false;
    std::uint32_t previous = keys.firstTick;
    std::size_t sameTick = 0;
    for (const TickKey& k : keys.keys) {
        // The first test keeps the subtraction in the second from wrapping below zero.
        if (k.tick < keys.firstTick || k.tick - keys.firstTick >= keys.tickCount) return false;
        if (k.tick < previous) return false;
        // Counts the run of equal ticks, which is the whole tick because ticks never decrease.
        // With firstTick 5, the ticks 5, 5, 6 give 1, 2, 1.
        sameTick = k.tick == previous ? sameTick + 1 : 1;
        if (sameTick > maxKeysPerTick) return false;
        previous = k.tick;
        if (!validKeyByte(static_cast<std::uint8_t>(k.key))) return false;
    }
    return true;
}

bool validHashes(const Hashes& hashes) {
    if (hashes.hashes.empty() || hashes.hashes.size() > maxHashesPerPacket) return false;
    for (std::size_t i = 0; i < hashes.hashes.size(); ++i) {
        if (hashes.hashes[i].tick > maxTick) return false;
        // Strictly increasing, so a repeated tick is refused as well.
        if (i > 0 && hashes.hashes[i].tick <= hashes.hashes[i - 1].tick) return false;
    }
    return true;
}

bool validQuit(const Quit& quit) {
    // readBody casts the reason byte unchecked, so a value such as 4 is caught here.
    return static_cast<std::uint8_t>(quit.reason) <=
               static_cast<std::uint8_t>(QuitReason::refused) &&
           quit.tick <= maxTick;
}

bool validBody(const Body& body) {
    return std::visit(
        [](const auto& b) {
            using T = std::decay_t<decltype(b)>;
            // A new alternative in Body needs its own line: without one the lambda returns void
            // for it, and std::visit, which wants a single return type, does not compile.
            if constexpr (std::is_same_v<T, Hello>) return validHello(b);
            if constexpr (std::is_same_v<T, Keys>) return validKeys(b);
            if constexpr (std::is_same_v<T, Hashes>) return validHashes(b);
            if constexpr (std::is_same_v<T, Quit>) return validQuit(b);
        },
        body);
}

// Leaves most ranges to validBody. After a short read the body may be filled with zeros, so the
// caller must look at in.ok() before using the result.
std::optional<Body> readBody(PacketType type, Cursor& in, const std::string& helloVersion) {
    switch (type) {
        case PacketType::hello: {
            Hello hello;
            // readPacket has read the version already, since it must know it before it turns away
            // another protocol.
            hello.programVersion = helloVersion;
            hello.fps = in.u16();
            hello.clock = doubleOf(in.u64());
            hello.seat = in.u8();
            hello.peerSession = in.u32();
            hello.stamp = in.u32();
            hello.echo = in.u32();
            hello.echoHeld = in.u16();
            return hello;
        }
        case PacketType::keys: {
            Keys keys;
            keys.ackNext = in.u32();
            keys.firstTick = in.u32();
            keys.tickCount = in.u16();
            const std::uint8_t count = in.u8();
            // count needs no check of its own: a byte ends at 255, which is maxKeysPerPacket.
            if (!in.ok() || keys.tickCount > maxTicksPerPacket) return std::nullopt;
            keys.keys.reserve(count);
            for (std::uint8_t i = 0; i < count && in.ok(); ++i) {
                const std::uint16_t offset = in.u16();
                const char key = static_cast<char>(in.u8());
                if (offset >= keys.tickCount) return std::nullopt;
                // Keys travel as offsets: firstTick 1000 and offset 3 give tick 1003. A firstTick
                // large enough to make the sum wrap is refused later by validKeys.
                keys.keys.push_back({keys.firstTick + offset, key});
            }
            keys.stamp = in.u32();
            keys.echo = in.u32();
            keys.echoHeld = in.u16();
            return keys;
        }
        case PacketType::hashes: {
            Hashes hashes;
            const std::uint8_t count = in.u8();
            if (!in.ok() || count == 0 || count > maxHashesPerPacket) return std::nullopt;
            // No check for running out inside the loop: it makes at most maxHashesPerPacket
            // rounds, and readPacket drops the result if the bytes ended early.
            for (std::uint8_t i = 0; i < count; ++i) {
                TickHash h;
                h.tick = in.u32();
                h.state = in.u64();
                h.picture = in.u64();
                hashes.hashes.push_back(h);
            }
            return hashes;
        }
        case PacketType::quit: {
            Quit quit;
            quit.reason = static_cast<QuitReason>(in.u8());
            quit.tick = in.u32();
            return quit;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view faultName(Fault fault) {
    switch (fault) {
        case Fault::tooShort:
            return "too short";
        case Fault::tooLong:
            return "too long";
        case Fault::notOurs:
            return "not ours";
        case Fault::wrongProtocol:
            return "another protocol";
        case Fault::unknownType:
            return "unknown type";
        case Fault::badField:
            return "field out of range";
    }
    return "unknown";
}

ReadResult readPacket(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > maxPacketSize) return Fault::tooLong;
    if (bytes.size() < headerSize) {
        // With two bytes at hand the magic can be judged even in a cut-off packet; with fewer, too
        // short is all that can be said.
        if (bytes.size() >= 2 && (bytes[0] != magic0 || bytes[1] != magic1)) return Fault::notOurs;
        return Fault::tooShort;
    }
    Cursor in(bytes);
    // None of the header reads can fail, since the size is at least headerSize: 1 + 1 + 1 + 1 + 4
    // + 4 = 12.
    if (in.u8() != magic0 || in.u8() != magic1) return Fault::notOurs;
    const std::uint8_t protocol = in.u8();
    const std::uint8_t typeByte = in.u8();
    Packet packet;
    packet.sequence = in.u32();
    packet.session = in.u32();
    const bool knownType = typeByte >= static_cast<std::uint8_t>(PacketType::hello) &&
                           typeByte <= static_cast<std::uint8_t>(PacketType::quit);
    const auto type = static_cast<PacketType>(typeByte);
    std::string version;
    if (type == PacketType::hello) {
        const auto read = readVersion(in);
        if (!read) return in.ok() ? Fault::badField : Fault::tooShort;
        version = *read;
        // Returns before the sequence, the session and the remaining bytes are judged, because
        // another protocol may lay those remaining fields out differently.
        if (protocol != protocolVersion) return ForeignHello{protocol, version};
    } else if (protocol != protocolVersion) {
        return Fault::wrongProtocol;
    }
    // Judged after the protocol, so a type number known only to another protocol is reported as
    // wrongProtocol.
    if (!knownType) return Fault::unknownType;
    if (packet.sequence == 0 || packet.session == 0) return Fault::badField;
    auto body = readBody(type, in, version);
    // Must come before the test of body: a short packet can leave body empty too, and would then
    // be reported as badField.
    if (!in.ok()) return Fault::tooShort;
    if (!body) return Fault::badField;
    if (!in.atEnd()) return Fault::tooLong;
    if (!validBody(*body)) return Fault::badField;
    packet.body = std::move(*body);
    return packet;
}

std::vector<std::uint8_t> writePacket(const Packet& packet) {
    // These checks also let the narrowing casts below lose nothing: at most 32 characters, 255
    // keys or 4 hashes fit a byte, and a key's offset is below 256.
    if (packet.sequence == 0 || packet.session == 0 || !validBody(packet.body))
        throw std::invalid_argument("a packet the reader would refuse");
    Writer out;
    out.u8(magic0);
    out.u8(magic1);
    out.u8(protocolVersion);
    // Relies on Body listing its alternatives in the order of PacketType: Hello has index 0 and
    // type 1, Quit index 3 and type 4.
    out.u8(static_cast<std::uint8_t>(packet.body.index() + 1));
    out.u32(packet.sequence);
    out.u32(packet.session);
    std::visit(
        [&out](const auto& b) {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, Hello>) {
                out.u8(static_cast<std::uint8_t>(b.programVersion.size()));
                for (char c : b.programVersion) out.u8(static_cast<std::uint8_t>(c));
                out.u16(b.fps);
                out.u64(bitsOf(b.clock));
                out.u8(b.seat);
                out.u32(b.peerSession);
                out.u32(b.stamp);
                out.u32(b.echo);
                out.u16(b.echoHeld);
            } else if constexpr (std::is_same_v<T, Keys>) {
                out.u32(b.ackNext);
                out.u32(b.firstTick);
                out.u16(b.tickCount);
                out.u8(static_cast<std::uint8_t>(b.keys.size()));
                for (const TickKey& k : b.keys) {
                    out.u16(static_cast<std::uint16_t>(k.tick - b.firstTick));
                    out.u8(static_cast<std::uint8_t>(k.key));
                }
                out.u32(b.stamp);
                out.u32(b.echo);
                out.u16(b.echoHeld);
            } else if constexpr (std::is_same_v<T, Hashes>) {
                out.u8(static_cast<std::uint8_t>(b.hashes.size()));
                for (const TickHash& h : b.hashes) {
                    out.u32(h.tick);
                    out.u64(h.state);
                    out.u64(h.picture);
                }
            } else if constexpr (std::is_same_v<T, Quit>) {
                out.u8(static_cast<std::uint8_t>(b.reason));
                out.u32(b.tick);
            }
        },
        packet.body);
    return out.take();
}

}  // namespace rymd::net
