#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/Handshake.h"
#include "net/PacketCodec.h"
#include "net/Packets.h"
#include "net/RoundTrip.h"

namespace rymd::net {

// What the window and the page show while the other side is silent or the game waits for it.
inline constexpr std::string_view waitingNotice = "Väntar på den andra spelaren";

struct SessionConfig {
    std::string programVersion;
    int seat = 1;      // 1: the host's ship; 2: the joining side's
    int fps = 60;      // the host's pace; a joining side gives 0 to take the host's
    double clock = 0;  // the host's time of day at tick 0; a joining side's is not used
    std::optional<int>
        inputDelay;             // ticks, minInputDelay to maxInputDelay; none: from the round trip
    std::uint32_t session = 1;  // this side's number for the game, not 0: a fresh random one
    Micros helloEvery{100'000};
    Micros heartbeat{50'000};       // a packet at least this often, so silence means trouble
    Micros silenceNotice{300'000};  // waitingNotice after this long without a word or a tick
    Micros giveUp{10'000'000};      // and the game is given up after this long without a word
};

enum class Phase {
    connecting,  // Hellos until each side has seen the other's
    playing,
    refused,   // the handshake found the sides cannot play together
    desync,    // the two sides' games went different ways
    peerLeft,  // the other side said it quit
    gaveUp,    // the other side fell silent for too long
    left,      // this side quit
};

// The keys that join the game as a tick begins, in the order both sides admit them.
struct TickKeys {
    std::int64_t tick = 0;
    std::string ship1;  // the keys of seat 1, in the order its player pressed them
    std::string ship2;
    std::string inOrder() const { return ship1 + ship2; }
};

// Everything dropped, and why: a packet the reader refused, or one that read well but could
// not be taken.
struct DropCounts {
    std::array<std::uint64_t, faultKinds> unread{};  // by Fault
    std::uint64_t stale = 0;         // a sequence number not above the last taken: late or replayed
    std::uint64_t otherSession = 0;  // from a session other than the peer's
    std::uint64_t foreignKeys = 0;   // keys the peer's seat may not send (the other ship's)
    std::uint64_t conflicting = 0;   // a tick's keys sent again, different
    std::uint64_t outOfRange = 0;    // ticks or acknowledgements that cannot be true yet
    std::uint64_t gaps = 0;          // keys starting past a tick still missing
    std::uint64_t total() const;
};

// Delay-based lockstep between two sides, each flying one ship. Pure logic: the caller moves
// the bytes (any transport) and says what time it is (any clock, microseconds that never go
// back), so a test drives it through a simulated link and the front ends through a real one.
//
// A key this side presses while tick T is in progress joins the game at tick T + D, D the
// input delay; it goes to the other side at once and again in every packet until that side
// acknowledges it. A tick begins only when both sides' keys for it are known, and both admit
// them in one order, ship 1's then ship 2's, so both games take exactly the same keys at exactly
// the same ticks. Once a second of game time both sides exchange a hash of the game and its
// picture; a difference stops the game.
class LockstepSession {
  public:
    explicit LockstepSession(SessionConfig config);

    // A datagram from the other side.
    void receive(std::span<const std::uint8_t> bytes, Micros now);
    // What to send now; also where silence is noticed. Call it at least every few milliseconds.
    std::vector<std::vector<std::uint8_t>> outgoing(Micros now);

    // A key this side's player pressed during the tick in progress. False when it stays out of
    // the game: another ship's key, not a game key, a tick already holding maxKeysPerTick of
    // this side's keys, or no game being played.
    bool press(char key);
    // The next tick begins when both sides' keys for it are known: its keys, or nothing yet
    // (the caller waits, serving the link, and asks again). After the other side left, the
    // ticks whose keys it had sent still begin; then nothing.
    std::optional<TickKeys> beginTick(Micros now);

    // Whether the hash of the game after `tick` is to be recorded, and recording it.
    bool hashDue(std::int64_t tick) const;
    void recordHash(const TickHash& hash);

    // This side leaves: the next few calls to outgoing() tell the other side.
    void quit();

    Phase phase() const { return phase_; }
    // Why the game cannot go on, for every phase after playing.
    std::string message() const { return message_; }
    // Whether to show waitingNotice: silence, or a tick kept waiting, for silenceNotice.
    bool waiting(Micros now) const;
    // What both sides agreed, once playing.
    const Agreement& agreement() const { return agreement_; }

    int seat() const { return config_.seat; }
    int inputDelay() const { return delay_; }
    std::optional<Micros> roundTrip() const { return roundTrip_.mean(); }
    std::int64_t nextTick() const { return next_; }
    const DropCounts& drops() const { return drops_; }
    std::uint64_t hashesCompared() const { return hashesCompared_; }

  private:
    Hello hello(Micros now) const;
    void noteStamps(std::uint32_t stamp, std::uint32_t echo, std::uint16_t held, Micros now);
    template <typename Stamped>
    void stampOut(Stamped& packet, Micros now) const;
    std::vector<std::uint8_t> seal(Body body);
    void take(const Packet& packet, Micros now);
    void takeHello(const Hello& hello, std::uint32_t session, Micros now);
    void takeKeys(const Keys& keys);
    void takeHashes(const Hashes& hashes);
    void takeQuit(const Quit& quit);
    void connect(Micros now);
    void end(Phase phase, std::string message);
    void compareHash(std::uint32_t tick);
    void sealOwn(std::int64_t upTo);
    Keys keysPacket(Micros now) const;
    std::int64_t tickInProgress() const { return next_ > 0 ? next_ - 1 : 0; }

    SessionConfig config_;
    Phase phase_ = Phase::connecting;
    std::string message_;
    Agreement agreement_;
    int delay_ = minInputDelay;
    int peerSeat_ = 0;
    std::uint32_t peerSession_ = 0;
    std::uint32_t sequence_ = 0;      // the last this side sent
    std::uint32_t peerSequence_ = 0;  // the last taken from the other side

    std::int64_t next_ = 0;        // the tick that begins next
    std::int64_t ownSealed_ = -1;  // this side's keys are final up to this tick
    std::int64_t peerAck_ = 0;     // the other side has this side's keys before this tick
    std::int64_t peerKnown_ = 0;   // this side has the other side's keys before this tick
    std::map<std::int64_t, std::string> own_;   // from min(next_, peerAck_)
    std::map<std::int64_t, std::string> peer_;  // from next_; ticks without keys are absent

    std::map<std::uint32_t, TickHash> ownHashes_;
    std::map<std::uint32_t, TickHash> peerHashes_;
    bool hashesToSend_ = false;
    std::uint64_t hashesCompared_ = 0;

    RoundTrip roundTrip_;
    std::optional<std::uint32_t> peerStamp_;
    Micros peerStampAt_{0};
    Micros lastHeard_{0};
    Micros lastSent_{0};
    Micros lastHashSent_{0};
    Micros lastDelayChange_{0};
    std::optional<Micros> stalledSince_;
    bool sentAny_ = false;
    bool keysToSend_ = false;
    int quitsToSend_ = 0;
    DropCounts drops_;
};

}  // namespace rymd::net
