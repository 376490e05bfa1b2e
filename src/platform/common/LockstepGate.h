#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/Link.h"
#include "net/LockstepSession.h"
#include "platform/common/TickGate.h"

namespace rymd {

// How a game across two machines ended for this side, as an exit status and a message.
struct NetEnd {
    int status = 0;       // 0: the game or run ended, or the other player left
    std::string message;  // empty when the game ended as a game does
};

// Exit statuses of a networked run besides 0, 1 and 2.
inline constexpr int netLostStatus = 3;    // never reached, refused, silent, or the link lost
inline constexpr int netDesyncStatus = 4;  // the two games went different ways

// The tick gate of a game across two machines: a lockstep session over a link. As a tick
// begins it serves the link until both sides' keys of that tick are known; once a second of
// game time it hashes the game as its state file says it and the picture, for the desync check.
class LockstepGate final : public TickGate {
  public:
    // Microseconds that never go back; a steady clock unless a test gives its own.
    using Clock = std::function<net::Micros()>;

    LockstepGate(net::SessionConfig config, net::Link& link, Clock clock = {});

    // Serves the link until both sides agree or cannot (see end()), for at most `within`
    // (none: until the other side comes or gives up).
    bool connect(std::optional<std::chrono::milliseconds> within = std::nullopt);
    const net::Agreement& agreement() const { return session_.agreement(); }

    void watch(const GameState& game, const Framebuffer& picture) override;
    void tickEnded(std::int64_t tick, std::int64_t frames) override;
    std::string keysOf(std::int64_t tick) override;
    bool press(char key) override;

    // Asked while waiting, as often as the gate looks: true ends the run here ("closed"), as a
    // signal to stop does.
    void stopWhen(std::function<bool()> asked) { stopAsked_ = std::move(asked); }
    // The run ended here, however it ended: the other side is told why.
    void leave();
    // Sends what is due and takes what came, waiting at most `wait`.
    void serve(std::chrono::milliseconds wait);

    // Why the game stopped, if the network stopped it.
    NetEnd end() const;
    bool waiting() const { return session_.waiting(clock_()); }
    const net::LockstepSession& session() const { return session_; }

  private:
    net::LockstepSession session_;
    net::Link& link_;
    Clock clock_;
    const GameState* game_ = nullptr;
    const Framebuffer* picture_ = nullptr;
    bool linkLost_ = false;
    std::function<bool()> stopAsked_;
};

}  // namespace rymd
