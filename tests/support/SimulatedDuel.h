#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "net/LockstepSession.h"
#include "net/WordHash.h"

namespace rymd::net::testing {

// A link between two sessions in memory, on a simulated clock: each packet takes the delay
// plus or minus the jitter (so packets overtake each other), some are lost, some arrive twice.
// Seeded, so a run repeats exactly.
struct LinkShape {
    int delayMs = 0;   // one way
    int jitterMs = 0;  // plus or minus
    int lossPermille = 0;
    int duplicatePermille = 0;
};

struct DuelSide {
    SessionConfig config;
    std::map<std::int64_t, std::string> presses;  // keys pressed during each tick
    std::optional<std::int64_t> corruptHashAt;    // this side's hash of that tick is wrong
};

struct SideLog {
    std::vector<TickKeys> ticks;
    std::vector<int> delays;  // the input delay in force as each tick began
};

// Both sides' ticks run at their fps from the simulated clock, each waiting when its
// session cannot begin the next tick; a side presses its keys of a tick as the tick begins.
// The state hashed is everything admitted so far, so the hashes agree exactly when the keys do.
class SimulatedDuel {
  public:
    SimulatedDuel(DuelSide host, DuelSide guest, LinkShape shape, std::uint32_t seed)
        : sides_{std::move(host), std::move(guest)},
          sessions_{LockstepSession(sides_[0].config), LockstepSession(sides_[1].config)},
          shape_(shape),
          rng_(seed) {}

    LockstepSession& session(int i) { return sessions_[i]; }
    const SideLog& log(int i) const { return logs_[i]; }
    Micros now() const { return now_; }
    // Cuts the link both ways from now on.
    void cut() { cut_ = true; }

    // Runs until both sides have begun `ticks` ticks, `until` says stop, or `limit` of
    // simulated time has passed. Millisecond steps.
    void run(std::int64_t ticks, Micros limit, std::function<bool()> until = {}) {
        const Micros end = now_ + limit;
        for (; now_ < end; now_ += Micros{1000}) {
            deliver();
            for (int i = 0; i < 2; ++i) {
                send(i);
                step(i, ticks);
            }
            if (logs_[0].ticks.size() >= static_cast<std::size_t>(ticks) &&
                logs_[1].ticks.size() >= static_cast<std::size_t>(ticks))
                return;
            if (until && until()) return;
        }
    }

  private:
    struct InFlight {
        int to;
        std::vector<std::uint8_t> bytes;
    };

    void deliver() {
        while (!flight_.empty() && flight_.begin()->first <= now_) {
            const InFlight f = std::move(flight_.begin()->second);
            flight_.erase(flight_.begin());
            sessions_[f.to].receive(f.bytes, now_);
        }
    }

    void send(int from) {
        for (auto& bytes : sessions_[from].outgoing(now_)) {
            if (cut_ || static_cast<int>(rng_() % 1000) < shape_.lossPermille) continue;
            const int copies = static_cast<int>(rng_() % 1000) < shape_.duplicatePermille ? 2 : 1;
            for (int c = 0; c < copies; ++c) {
                const int jitter =
                    shape_.jitterMs == 0
                        ? 0
                        : static_cast<int>(rng_() % (2 * shape_.jitterMs + 1)) - shape_.jitterMs;
                const Micros at = now_ + Micros{1000 * std::max(0, shape_.delayMs + jitter)};
                flight_.emplace(at, InFlight{1 - from, bytes});
            }
        }
    }

    void step(int i, std::int64_t ticks) {
        LockstepSession& s = sessions_[i];
        SideLog& log = logs_[i];
        if (log.ticks.size() >= static_cast<std::size_t>(ticks) || now_ < dueAt_[i]) return;
        const int delay = s.inputDelay();
        const auto keys = s.beginTick(now_);
        if (!keys) return;
        log.ticks.push_back(*keys);
        log.delays.push_back(delay);
        const std::int64_t tick = keys->tick;
        // The tick before this one has run: its hash.
        if (tick > 0 && s.hashDue(tick - 1)) {
            std::uint64_t state = stateHash_[i];
            if (sides_[i].corruptHashAt == tick - 1) ++state;
            s.recordHash({static_cast<std::uint32_t>(tick - 1), state, state ^ 0x5555});
        }
        const std::string admitted = keys->inOrder() + "|";
        stateHash_[i] =
            hashWords({reinterpret_cast<const std::uint8_t*>(admitted.data()), admitted.size()},
                      stateHash_[i]);
        if (const auto it = sides_[i].presses.find(tick); it != sides_[i].presses.end())
            for (char key : it->second) s.press(key);
        const int fps = s.agreement().fps;
        dueAt_[i] = std::max(dueAt_[i] + Micros{1'000'000 / fps}, now_ - Micros{100'000});
    }

    DuelSide sides_[2];
    LockstepSession sessions_[2];
    LinkShape shape_;
    std::mt19937 rng_;
    std::multimap<Micros, InFlight> flight_;
    SideLog logs_[2];
    std::uint64_t stateHash_[2] = {0, 0};
    Micros dueAt_[2] = {Micros{0}, Micros{0}};
    Micros now_{1'000'000};
    bool cut_ = false;
};

// A seat's keys at random ticks, one or two at a time, the space bar and q among them.
inline std::map<std::int64_t, std::string> randomPresses(int seat, std::int64_t ticks,
                                                         std::uint32_t seed) {
    const std::string keys = seat == 1 ? "1234 q" : "7890 q";
    std::mt19937 rng(seed);
    std::map<std::int64_t, std::string> presses;
    for (std::int64_t t = 0; t < ticks; ++t) {
        if (rng() % 6 != 0) continue;
        std::string& at = presses[t];
        const int count = 1 + static_cast<int>(rng() % 2);
        for (int k = 0; k < count; ++k)
            at += keys[rng() % (keys.size() - (rng() % 4 == 0 ? 0 : 2))];
    }
    return presses;
}

}  // namespace rymd::net::testing
