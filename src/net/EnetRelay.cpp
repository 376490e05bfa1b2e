/*
 * Runs a relay server that passes packets between the peers of a room over ENet. EnetRelay::listen
 * opens the host, and runRelay then calls service until it is told to stop. Each service call
 * takes in connections, packets and disconnections, hands the packets to RelayRooms, sends out
 * what that returns, and about once a second drops expired and idle peers. A peer is known by the
 * id stored in its ENet data pointer, which has to agree with the peers map and the count for its
 * address.
 */
#include "net/EnetRelay.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>

#include "net/Packets.h"

namespace rymd::net {
namespace {

// ENet's most peers in one host: two for each of about two thousand rooms.
constexpr std::size_t peerSlots = 4095;
// Bounds one service call, so steady traffic cannot hold off the expiry sweep or the caller's stop
// test.
constexpr int eventsPerService = 1024;
constexpr enet_uint32 longestWaitMs = 100;
constexpr enet_uint32 peerTimeoutMs = 15'000;
// A peer that connects and asks for no seat within this is dropped: it holds a slot.
constexpr auto unseatedLimit = std::chrono::seconds{10};
// Connections from one address at once (a household behind one router has a few): past this
// a new one is turned away at once, so one machine cannot take every slot.
constexpr int peersPerAddress = 32;

// If ENet fails to start, the exception leaves the once flag unset and a later call tries again;
// the clean-up is registered only after success.
void startEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw NetError("the network library could not start");
        std::atexit(enet_deinitialize);
    });
}

std::string addressOf(const ENetPeer* peer) {
    return std::to_string(peer->address.host);  // the machine, whatever its port
}

}  // namespace

struct EnetRelay::Impl {
    ENetHost* host = nullptr;
    struct Peer {
        ENetPeer* peer;
        RelayClock::time_point connected;
    };
    // Ids count up from 1, so the 0 read from a null data pointer matches no entry.
    std::map<PeerId, Peer> peers;
    std::map<enet_uint32, int> perAddress;
    std::uint64_t turnedAway = 0;
    PeerId next = 1;
    std::random_device random;
    RelayRooms rooms;
    // When the last expiry sweep ran, not a deadline.
    RelayClock::time_point expired = RelayClock::now();
    // The rooms draw random numbers through this object, so it must stay at one address, and
    // random has to be declared before rooms.
    explicit Impl(RelayLimits limits) : rooms(limits, [this] { return random(); }) {}
    ~Impl() {
        // The host is null when listen failed to create it.
        if (!host) return;
        for (auto& [id, p] : peers) enet_peer_disconnect_now(p.peer, 0);
        enet_host_flush(host);
        enet_host_destroy(host);
    }
    static PeerId idOf(const ENetPeer* peer) {
        return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }
    // Queued packets still go out before the disconnection, but the peer is forgotten at once, so
    // anything more it sends is ignored. Unknown ids do nothing.
    void drop(PeerId id) {
        const auto found = peers.find(id);
        if (found == peers.end()) return;
        enet_peer_disconnect_later(found->second.peer, 0);
        forget(found->second.peer);
        rooms.left(id);
    }
    // The peer is no longer counted; its last event, if any, finds no id.
    void forget(ENetPeer* peer) {
        // The id is read from the data pointer, so this has to come before the pointer is cleared.
        peers.erase(idOf(peer));
        if (--perAddress[peer->address.host] <= 0) perAddress.erase(peer->address.host);
        peer->data = nullptr;
    }
};

EnetRelay::EnetRelay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EnetRelay::~EnetRelay() = default;

std::unique_ptr<EnetRelay> EnetRelay::listen(std::uint16_t port, RelayLimits limits,
                                             const std::string& bindAddress) {
    startEnet();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // Takes a numeric address only, with no name lookup; an empty string listens on every
    // interface.
    if (!bindAddress.empty() && enet_address_set_host_ip(&address, bindAddress.c_str()) != 0)
        throw NetError("not an address to listen on: " + bindAddress);
    auto impl = std::make_unique<Impl>(limits);
    // One channel, and no bandwidth limit in either direction.
    impl->host = enet_host_create(&address, peerSlots, 1, 0, 0);
    if (!impl->host)
        throw NetError("cannot listen on UDP port " + std::to_string(port) + " (in use?)");
    impl->host->maximumPacketSize = maxPacketSize;
    impl->host->maximumWaitingData = 64 * maxPacketSize;
    return std::unique_ptr<EnetRelay>(new EnetRelay(std::move(impl)));
}

// Asks the socket itself, so the port the system picked is returned when listen was given 0; a
// failed query also gives 0.
std::uint16_t EnetRelay::port() const {
    ENetAddress address{};
    if (enet_socket_get_address(impl_->host->socket, &address) != 0) return 0;
    return address.port;
}

const RelayRooms& EnetRelay::rooms() const {
    return impl_->rooms;
}
std::size_t EnetRelay::peers() const {
    return impl_->peers.size();
}
std::uint64_t EnetRelay::turnedAway() const {
    return impl_->turnedAway;
}

void EnetRelay::service(std::chrono::milliseconds wait) {
    Impl& d = *impl_;
    // Clamped before narrowing: a wait of 250 becomes 100, and -5 becomes 0 rather than a huge
    // unsigned value.
    auto waitMs = static_cast<enet_uint32>(
        std::clamp<std::int64_t>(wait.count(), 0, std::int64_t{longestWaitMs}));
    ENetEvent event;
    for (int i = 0; i < eventsPerService; ++i) {
        const int got = enet_host_service(d.host, &event, waitMs);
        // Only the first call may wait; the later ones just drain what has already arrived.
        waitMs = 0;
        if (got <= 0) break;
        const auto now = RelayClock::now();
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // A peer turned away here is neither counted nor given an id, so it must never
                // reach forget, which would lower the count of the others at its address.
                if (d.perAddress[event.peer->address.host] >= peersPerAddress) {
                    enet_peer_disconnect_now(event.peer, 0);
                    event.peer->data = nullptr;
                    ++d.turnedAway;
                    break;
                }
                ++d.perAddress[event.peer->address.host];
                const PeerId id = d.next++;
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                d.peers[id] = {event.peer, now};
                // With the minimum and maximum equal, a peer that stops acknowledging is given up
                // after about 15 seconds, however many resends were tried.
                enet_peer_timeout(event.peer, 0, peerTimeoutMs, peerTimeoutMs);
                // As in EnetTransport: the session repeats what is lost, the throttle only
                // keeps a stalled game from resuming.
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
                // Full scale lets every unreliable packet out, and the deceleration of 0 set above
                // keeps slow round trips from lowering it.
                event.peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const PeerId id = Impl::idOf(event.peer);
                if (d.peers.contains(id)) {
                    // A view into the received packet, which therefore is destroyed only after the
                    // answers have been copied and sent.
                    const std::span<const std::uint8_t> bytes(event.packet->data,
                                                              event.packet->dataLength);
                    for (const auto& out : d.rooms.receive(id, addressOf(event.peer), bytes, now)) {
                        const auto to = d.peers.find(out.peer);
                        if (to == d.peers.end()) continue;
                        ENetPacket* packet =
                            enet_packet_create(out.bytes.data(), out.bytes.size(), 0);
                        // ENet owns the packet once the send succeeds; after a failed send it is
                        // still ours to free.
                        if (packet && enet_peer_send(to->second.peer, 0, packet) != 0)
                            enet_packet_destroy(packet);
                    }
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const PeerId id = Impl::idOf(event.peer);
                if (!d.peers.contains(id)) break;  // dropped or turned away before
                // The id was taken first because forget clears it from the peer.
                d.forget(event.peer);
                d.rooms.left(id);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    const auto now = RelayClock::now();
    if (now - d.expired >= std::chrono::seconds{1}) {
        d.expired = now;
        for (const PeerId id : d.rooms.expire(now)) d.drop(id);
        // Collected first, since drop erases from the map being walked.
        std::vector<PeerId> idle;
        for (const auto& [id, p] : d.peers) {
            if (!d.rooms.seated(id) && now - p.connected >= unseatedLimit) idle.push_back(id);
        }
        for (const PeerId id : idle) d.drop(id);
    }
    // Sends the queued answers now instead of at the next call.
    enet_host_flush(d.host);
}

// Returns 3 when the relay cannot listen and 0 after a requested stop. The stop function is asked
// between service calls, so an idle relay notices it within about 50 milliseconds.
int runRelay(std::uint16_t port, std::ostream& errors, const std::function<bool()>& stop) {
    std::unique_ptr<EnetRelay> relay;
    try {
        relay = EnetRelay::listen(port);
    } catch (const NetError& error) {
        errors << "rymdduell: " << error.what() << "\n";
        return 3;
    }
    errors << "rymdduell: relay on UDP port " << relay->port() << std::endl;
    while (!stop()) relay->service(std::chrono::milliseconds{50});
    // Refers into the relay, which lives until the function returns and then disconnects the
    // remaining peers.
    const RelayCounts& c = relay->rooms().counts();
    errors << "rymdduell: relay stopped: " << c.roomsOpened << " rooms opened, " << c.forwarded
           << " packets passed on; dropped: " << c.malformed << " malformed, " << c.oversized
           << " oversized, " << c.otherSeat << " of the other seat, " << c.otherSession
           << " of another session, " << c.unseated << " without a seat, " << c.alone << " alone, "
           << c.flooding << " flooding; refused: " << c.noSuchRoom << " no such room, "
           << c.roomFull << " room full, " << c.tooManyJoins << " too many joins, " << c.relayFull
           << " relay full\n";
    return 0;
}

}  // namespace rymd::net
