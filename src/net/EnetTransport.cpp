#include "net/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "net/Packets.h"

namespace rymd::net {
namespace {

constexpr std::size_t channels = 1;
constexpr std::size_t inboxLimit = 1024;  // about four seconds of the other side's packets
constexpr int eventsPerService = 256;
constexpr enet_uint32 longestWaitMs = 100;
// Longer than the session's ten seconds of silence, so the session decides when to give up
// and says why.
constexpr enet_uint32 peerTimeoutMs = 15'000;

void startEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() != 0) throw NetError("the network library could not start");
        std::atexit(enet_deinitialize);
    });
}

// ENet drops unreliable packets by itself when the round trip grows (its throttle), and after
// a stall (a side stopped, a long hiccup) it may keep dropping every one of them for many
// seconds, so the game never resumes. The session already sends only what is needed and
// repeats what is lost: the throttle stays fully open.
void openThrottle(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
    peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
}

void limit(ENetHost* host) {
    host->maximumPacketSize = maxPacketSize;
    host->maximumWaitingData = 64 * maxPacketSize;
}

}  // namespace

struct EnetTransport::Impl {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;  // the other side, once it has connected
    bool hosting = false;
    bool connected = false;
    bool disconnected = false;
    ~Impl() {
        if (!host) return;
        if (peer) enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host);
        enet_host_destroy(host);
    }
};

EnetTransport::EnetTransport(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EnetTransport::~EnetTransport() = default;

std::unique_ptr<EnetTransport> EnetTransport::host(std::uint16_t port,
                                                   const std::string& bindAddress) {
    startEnet();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!bindAddress.empty() && enet_address_set_host_ip(&address, bindAddress.c_str()) != 0)
        throw NetError("not an address to listen on: " + bindAddress);
    auto impl = std::make_unique<Impl>();
    impl->hosting = true;
    // A second slot, so that a side arriving while a game is on is seen and turned away
    // instead of waiting for a slot.
    impl->host = enet_host_create(&address, 2, channels, 0, 0);
    if (!impl->host)
        throw NetError("cannot listen on UDP port " + std::to_string(port) + " (in use?)");
    limit(impl->host);
    return std::unique_ptr<EnetTransport>(new EnetTransport(std::move(impl)));
}

std::unique_ptr<EnetTransport> EnetTransport::join(const std::string& hostName,
                                                   std::uint16_t port) {
    startEnet();
    ENetAddress address{};
    if (enet_address_set_host(&address, hostName.c_str()) != 0)
        throw NetError("cannot find the host " + hostName);
    address.port = port;
    auto impl = std::make_unique<Impl>();
    impl->host = enet_host_create(nullptr, 1, channels, 0, 0);
    if (!impl->host) throw NetError("cannot open a UDP socket");
    limit(impl->host);
    impl->peer = enet_host_connect(impl->host, &address, channels, 0);
    if (!impl->peer) throw NetError("cannot connect to " + hostName);
    enet_peer_timeout(impl->peer, 0, peerTimeoutMs, peerTimeoutMs);
    return std::unique_ptr<EnetTransport>(new EnetTransport(std::move(impl)));
}

std::uint16_t EnetTransport::port() const {
    ENetAddress address{};
    if (enet_socket_get_address(impl_->host->socket, &address) != 0) return 0;
    return address.port;
}

bool EnetTransport::connected() const {
    return impl_->connected && !impl_->disconnected;
}
bool EnetTransport::disconnected() const {
    return impl_->disconnected;
}

void EnetTransport::send(std::span<const std::uint8_t> bytes) {
    if (!connected() || bytes.size() > maxPacketSize) {
        ++counts_.unsent;
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), 0);
    if (!packet || enet_peer_send(impl_->peer, 0, packet) != 0) {
        if (packet) enet_packet_destroy(packet);
        ++counts_.unsent;
        return;
    }
    ++counts_.sent;
}

void EnetTransport::service(std::chrono::milliseconds wait) {
    auto waitMs = static_cast<enet_uint32>(
        std::clamp<std::int64_t>(wait.count(), 0, std::int64_t{longestWaitMs}));
    ENetEvent event;
    for (int i = 0; i < eventsPerService; ++i) {
        const int got = enet_host_service(impl_->host, &event, waitMs);
        waitMs = 0;  // only the first call waits
        if (got <= 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                if (impl_->hosting && impl_->peer && event.peer != impl_->peer) {
                    enet_peer_disconnect_now(event.peer, 0);
                    ++counts_.refusedPeers;
                } else {
                    impl_->peer = event.peer;
                    impl_->connected = true;
                    enet_peer_timeout(event.peer, 0, peerTimeoutMs, peerTimeoutMs);
                    openThrottle(event.peer);  // once connected: before, it spoils the handshake
                }
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                ENetPacket* packet = event.packet;
                if (event.peer != impl_->peer) {
                    // a refused side's last words
                } else if (packet->dataLength > maxPacketSize) {
                    ++counts_.oversized;
                } else if (inbox_.size() >= inboxLimit) {
                    ++counts_.inboxFull;
                } else {
                    inbox_.emplace_back(packet->data, packet->data + packet->dataLength);
                    ++counts_.received;
                }
                enet_packet_destroy(packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                if (event.peer == impl_->peer) {
                    impl_->disconnected = true;
                    impl_->peer = nullptr;
                }
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }
    enet_host_flush(impl_->host);
}

std::optional<std::vector<std::uint8_t>> EnetTransport::receive() {
    if (inbox_.empty()) return std::nullopt;
    std::vector<std::uint8_t> bytes = std::move(inbox_.front());
    inbox_.pop_front();
    return bytes;
}

}  // namespace rymd::net
