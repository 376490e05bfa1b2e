#include "platform/common/LockstepGate.h"

#include <utility>

#include "machine/RunEnd.h"
#include "net/WordHash.h"
#include "platform/common/StateJson.h"

namespace rymd {
namespace {

LockstepGate::Clock steadyClock() {
    const auto start = std::chrono::steady_clock::now();
    // The session takes no time as "never": start a second in.
    return [start] {
        return std::chrono::duration_cast<net::Micros>(std::chrono::steady_clock::now() - start) +
               net::Micros{1'000'000};
    };
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

LockstepGate::LockstepGate(net::SessionConfig config, net::Link& link, Clock clock)
    : session_(std::move(config)), link_(link), clock_(clock ? std::move(clock) : steadyClock()) {}

void LockstepGate::serve(std::chrono::milliseconds wait) {
    for (auto& bytes : session_.outgoing(clock_())) link_.send(bytes);
    link_.service(wait);
    while (auto bytes = link_.receive()) session_.receive(*bytes, clock_());
    // A link gone for good while playing: nothing more can come, so say so now rather than
    // after the session's silence runs out.
    if (link_.disconnected() && session_.phase() == net::Phase::playing) linkLost_ = true;
}

bool LockstepGate::connect(std::optional<std::chrono::milliseconds> within) {
    const auto start = std::chrono::steady_clock::now();
    while (session_.phase() == net::Phase::connecting) {
        if (link_.disconnected()) {
            linkLost_ = true;
            return false;
        }
        if (within && std::chrono::steady_clock::now() - start >= *within) return false;
        if (stopAsked_ && stopAsked_()) return false;
        serve(std::chrono::milliseconds{10});
    }
    serve(std::chrono::milliseconds{0});  // the first keys packet tells the other side at once
    return session_.phase() == net::Phase::playing;
}

void LockstepGate::watch(const GameState& game, const Framebuffer& picture) {
    game_ = &game;
    picture_ = &picture;
}

void LockstepGate::tickEnded(std::int64_t tick, std::int64_t frames) {
    if (!game_ || !picture_ || !session_.hashDue(tick)) return;
    const std::string state = stateJson(RunSummary{RunEnd::ticks, frames, tick}, *game_);
    session_.recordHash(net::TickHash{static_cast<std::uint32_t>(tick),
                                      net::hashWords(bytesOf(state)),
                                      net::hashWords(picture_->pixels)});
}

std::string LockstepGate::keysOf(std::int64_t tick) {
    (void)tick;  // the session counts the ticks itself, in step with the ledger
    for (;;) {
        while (auto bytes = link_.receive()) session_.receive(*bytes, clock_());
        if (auto keys = session_.beginTick(clock_())) {
            // This side's keys of the tick that ended are final: they go at once.
            serve(std::chrono::milliseconds{0});
            return keys->inOrder();
        }
        if (session_.phase() != net::Phase::playing || linkLost_) throw RunOver{RunEnd::closed};
        if (stopAsked_ && stopAsked_()) throw RunOver{RunEnd::closed};
        serve(std::chrono::milliseconds{1});
    }
}

bool LockstepGate::press(char key) {
    return session_.press(key);
}

void LockstepGate::leave() {
    if (session_.phase() == net::Phase::playing) session_.quit();
    // The Quit goes a few times, a few milliseconds apart, so a lost one does not matter; a
    // session that stopped the game itself (a desync, a refusal) has its own to send.
    for (int i = 0; i < 4; ++i) serve(std::chrono::milliseconds{5});
}

NetEnd LockstepGate::end() const {
    switch (session_.phase()) {
        case net::Phase::connecting:
            return {netLostStatus, linkLost_ ? "the other side could not be reached"
                                             : "the other player did not come"};
        case net::Phase::playing:
            if (linkLost_) return {netLostStatus, "the connection to the other player was lost"};
            return {};
        case net::Phase::left:
            return {};
        case net::Phase::peerLeft:
            return {0, session_.message()};
        case net::Phase::desync:
            return {netDesyncStatus, session_.message()};
        case net::Phase::refused:
        case net::Phase::gaveUp:
            break;
    }
    return {netLostStatus, session_.message()};
}

}  // namespace rymd
