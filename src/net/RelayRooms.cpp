/*
 * Seats peers in rooms of two and passes game packets between them. receive sends relay requests
 * to seatRequest, which opens or joins a room, and the rest to gamePacket, which holds the sender
 * to its seat, rate and session before handing back a copy for the other side. rooms_ and peers_
 * describe the same seating from two ends and must change together; opened_ and joins_ hold counts
 * per address. Datagrams are returned rather than sent, time is passed in, and rooms are freed
 * only through left and expire.
 */
#include "net/RelayRooms.h"

#include <algorithm>

#include "net/PacketCodec.h"
#include "net/RelayWire.h"
#include "net/SeatKeys.h"

namespace rymd::net {
namespace {

// Addresses remembered for their join counts; past this a new address waits for old ones
// to expire, so a flood of addresses cannot grow the relay without bound.
constexpr std::size_t maxAddresses = 65'536;
// Codes drawn before freshCode gives up, which seatRequest reports as a full relay.
constexpr int codeTries = 16;

std::vector<std::uint8_t> refusal(RelayRefusal why) {
    return writeRelay(RelayRefused{why});
}

// Whether a game packet claims only what its sender's seat may: a Hello of its own ship,
// keys its ship may send.
bool keepsToSeat(const Packet& packet, int seat) {
    // seat counts from 1 here, as in Hello. Hashes and Quit name no seat and pass.
    if (const auto* hello = std::get_if<Hello>(&packet.body)) return hello->seat == seat;
    if (const auto* keys = std::get_if<Keys>(&packet.body)) {
        return std::all_of(keys->keys.begin(), keys->keys.end(),
                           [&](const TickKey& key) { return seatMaySend(seat, key.key); });
    }
    return true;
}

}  // namespace

std::optional<std::string> normalRoomCode(std::string_view typed) {
    if (typed.size() != codeLength) return std::nullopt;
    std::string code;
    for (char c : typed) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (codeLetters.find(c) == std::string_view::npos) return std::nullopt;
        code.push_back(c);
    }
    return code;
}

RelayRooms::RelayRooms(RelayLimits limits, std::function<std::uint32_t()> random)
    : limits_(limits), random_(std::move(random)) {}

std::vector<RelayRooms::Datagram> RelayRooms::receive(PeerId peer, const std::string& address,
                                                      std::span<const std::uint8_t> bytes,
                                                      RelayClock::time_point now) {
    if (bytes.size() > maxPacketSize) {
        ++counts_.oversized;
        return {};
    }
    if (isRelayPacket(bytes)) return seatRequest(peer, address, bytes, now);
    return gamePacket(peer, bytes, now);
}

std::optional<std::string> RelayRooms::freshCode() {
    for (int attempt = 0; attempt < codeTries; ++attempt) {
        std::string code;
        while (code.size() < codeLength) {
            // Rejection keeps every letter equally likely: 19 does not divide 2^32.
            const std::uint32_t n = random_();
            const std::uint32_t span = static_cast<std::uint32_t>(codeLetters.size());
            // With 19 letters, UINT32_MAX % 19 is 5 and the bound is 4294967290, a multiple of 19.
            // The six values from there up are drawn again; kept, they would favour the first six
            // letters.
            if (n >= UINT32_MAX - UINT32_MAX % span) continue;
            code.push_back(codeLetters[n % span]);
        }
        if (!rooms_.contains(code)) return code;
    }
    return std::nullopt;
}

bool RelayRooms::mayTry(const std::string& address, RelayClock::time_point now) {
    const auto found = joins_.find(address);
    if (found == joins_.end()) return true;
    // The minute runs from the first failed try and is not extended by later ones. Once it is over
    // the count starts afresh.
    if (now - found->second.since >= std::chrono::minutes{1}) {
        joins_.erase(found);
        return true;
    }
    return found->second.count < limits_.joinsPerMinute;
}

void RelayRooms::failedTry(const std::string& address) {
    // Past the bound on addresses a new one is not remembered, and so not held up: its
    // tries stay bounded by the connections one address may hold and by the flood limit.
    auto found = joins_.find(address);
    if (found == joins_.end()) {
        if (joins_.size() >= maxAddresses) return;
        // Starts at 0 because the increment below counts this try. lastNow_ was set by seatRequest
        // just before.
        found = joins_.emplace(address, Joins{lastNow_, 0}).first;
    }
    ++found->second.count;
}

std::vector<RelayRooms::Datagram> RelayRooms::seatRequest(PeerId peer, const std::string& address,
                                                          std::span<const std::uint8_t> bytes,
                                                          RelayClock::time_point now) {
    const auto message = readRelay(bytes);
    const auto* ask = message ? std::get_if<RelayAsk>(&*message) : nullptr;
    if (!ask) {
        ++counts_.malformed;
        return {};
    }
    // A side asks again until it hears: it is told its seat again, whatever it asks now.
    if (auto seated = peers_.find(peer); seated != peers_.end()) {
        // Answered ahead of the limits below, so a repeated request neither counts as a try nor
        // opens a second room. Seats are 0 and 1 in here, 1 and 2 on the wire.
        const Where& where = seated->second;
        return {{peer, writeRelay(RelaySeated{where.seat + 1, where.code})}};
    }
    lastNow_ = now;
    // Stops requests for a new room too, though only failed joins add to the count.
    if (!mayTry(address, now)) {
        ++counts_.tooManyJoins;
        return {{peer, refusal(RelayRefusal::tooManyJoins)}};
    }
    std::string code = ask->code;
    int seat = 0;
    if (code.empty()) {
        if (const auto held = opened_.find(address);
            held != opened_.end() && held->second >= limits_.roomsPerAddress) {
            ++counts_.tooManyRooms;
            return {{peer, refusal(RelayRefusal::tooManyRooms)}};
        }
        auto fresh = rooms_.size() < limits_.maxRooms ? freshCode() : std::nullopt;
        if (!fresh) {
            ++counts_.relayFull;
            return {{peer, refusal(RelayRefusal::relayFull)}};
        }
        code = *fresh;
        // Indexing creates the room. It happens after both limits have passed, so a refusal leaves
        // no empty room behind.
        rooms_[code].spoke = now;
        rooms_[code].opener = address;
        ++opened_[address];
        ++counts_.roomsOpened;
    } else {
        const auto room = rooms_.find(code);
        if (room == rooms_.end()) {
            failedTry(address);
            ++counts_.noSuchRoom;
            return {{peer, refusal(RelayRefusal::noSuchRoom)}};
        }
        const Seat* seats = room->second.seats;
        // taken stays set when a side leaves, so a room whose second side has gone still counts as
        // full.
        if (seats[1].taken || seats[0].gone) {
            failedTry(address);
            ++counts_.roomFull;
            return {{peer, refusal(RelayRefusal::roomFull)}};
        }
        seat = seats[0].taken ? 1 : 0;
        room->second.spoke = now;
    }
    Seat& taken = rooms_[code].seats[seat];
    taken.peer = peer;
    taken.taken = true;
    // A new seat starts with a full allowance, so its opening burst is not refused.
    taken.tokens = limits_.packetBurst;
    taken.refilled = now;
    peers_[peer] = Where{code, seat};
    return {{peer, writeRelay(RelaySeated{seat + 1, code})}};
}

std::vector<RelayRooms::Datagram> RelayRooms::gamePacket(PeerId peer,
                                                         std::span<const std::uint8_t> bytes,
                                                         RelayClock::time_point now) {
    const auto where = peers_.find(peer);
    if (where == peers_.end()) {
        ++counts_.unseated;
        return {};
    }
    Room& room = rooms_.at(where->second.code);
    const int seat = where->second.seat;
    Seat& own = room.seats[seat];
    const double seconds = std::chrono::duration<double>(now - own.refilled).count();
    // Tokens grow with the time since the last packet, up to packetBurst. At a rate of 60 a
    // second, for example, half a second adds 30.
    own.tokens = std::min(limits_.packetBurst, own.tokens + seconds * limits_.packetsPerSecond);
    // Moved on even if the packet is then refused, or the same stretch of time would be credited
    // twice.
    own.refilled = now;
    if (own.tokens < 1) {
        ++counts_.flooding;
        return {};
    }
    // Paid before the packet is read, so malformed packets use up the allowance as well.
    own.tokens -= 1;
    const ReadResult read = readPacket(bytes);
    if (std::holds_alternative<Fault>(read)) {
        ++counts_.malformed;
        return {};
    }
    if (const auto* packet = std::get_if<Packet>(&read)) {
        if (!keepsToSeat(*packet, seat + 1)) {
            ++counts_.otherSeat;
            return {};
        }
        // The first packet that gets this far fixes the seat's session. 0 can mean none yet
        // because readPacket refuses a packet with session 0.
        if (own.session == 0) own.session = packet->session;
        if (packet->session != own.session) {
            ++counts_.otherSession;
            return {};
        }
    }
    // A Hello of another protocol passes, so the other side can name the version it met.
    room.spoke = now;
    // 1 - seat swaps 0 and 1. A side that is alone has its packet dropped, but that packet has
    // already renewed the room's time.
    const Seat& other = room.seats[1 - seat];
    if (!other.taken || other.gone) {
        ++counts_.alone;
        return {};
    }
    ++counts_.forwarded;
    return {{other.peer, std::vector<std::uint8_t>(bytes.begin(), bytes.end())}};
}

// The iterator is dead after this call, and so is every reference into the room.
void RelayRooms::free(std::map<std::string, Room>::iterator room) {
    for (const Seat& seat : room->second.seats) {
        if (seat.taken && !seat.gone) peers_.erase(seat.peer);  // a gone one is forgotten already
    }
    // Gives the opener's address its place back, even if the opener left earlier. Entries go at
    // zero, so opened_ does not keep addresses without rooms.
    if (auto opener = opened_.find(room->second.opener);
        opener != opened_.end() && --opener->second <= 0)
        opened_.erase(opener);
    rooms_.erase(room);
    ++counts_.roomsFreed;
}

void RelayRooms::left(PeerId peer) {
    const auto where = peers_.find(peer);
    if (where == peers_.end()) return;
    const auto room = rooms_.find(where->second.code);
    // Marked rather than cleared, so the seat is not given to someone else and free does not erase
    // the peer a second time.
    room->second.seats[where->second.seat].gone = true;
    // Forgotten at once: nothing more it sends may pass, and no seat is given it again.
    peers_.erase(where);
    const bool anyoneLeft =
        std::any_of(std::begin(room->second.seats), std::end(room->second.seats),
                    [](const Seat& s) { return s.taken && !s.gone; });
    if (!anyoneLeft) free(room);
}

std::vector<PeerId> RelayRooms::expire(RelayClock::time_point now) {
    std::vector<PeerId> dropped;
    for (auto room = rooms_.begin(); room != rooms_.end();) {
        const Seat* seats = room->second.seats;
        const auto quiet = now - room->second.spoke;
        // A room whose second seat was never taken has its own time limit; one that a side has
        // left keeps the ordinary one.
        const bool lonely = !seats[1].taken;
        if (quiet < (lonely ? limits_.lonely : limits_.silence)) {
            ++room;
            continue;
        }
        // Collected before free, which destroys the seats along with the room.
        for (const Seat& seat : room->second.seats) {
            if (seat.taken && !seat.gone) dropped.push_back(seat.peer);
        }
        // Steps on before the room is erased; erasing from a std::map leaves iterators to other
        // entries valid.
        free(room++);
    }
    // Also makes space under maxAddresses, since mayTry clears an old entry only when that same
    // address asks again.
    std::erase_if(joins_, [&](const auto& entry) {
        return now - entry.second.since >= std::chrono::minutes{1};
    });
    return dropped;
}

}  // namespace rymd::net
