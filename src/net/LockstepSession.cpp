/*
 * Runs one side of a two-player lockstep game as a state machine that neither sends bytes nor
 * reads a clock. Datagrams enter through receive(), which decodes them and updates what is known
 * of the other side's keys, acknowledgements and hashes. press() files local keys under a future
 * tick, beginTick() makes them final and releases a tick once both sides' keys for it are known,
 * and outgoing() turns the same state into packets. phase_ steers all of this, and end() is the
 * one way out of connecting and playing.
 */
#include "net/LockstepSession.h"

#include <algorithm>
#include <utility>

#include "net/SeatKeys.h"

namespace rymd::net {
namespace {

// Hashes kept on each side for comparing: a few seconds' worth, whichever side runs ahead.
constexpr std::size_t keptHashes = 64;
// Hashes are not acknowledged, so the latest ones are repeated at this interval in case a packet
// was lost.
constexpr Micros hashResend{250'000};
constexpr Micros delayStep{1'000'000};  // an automatic input delay moves a tick a second at most
// Nothing acknowledges a Quit either, so it is sent several times, one copy per call of
// outgoing().
constexpr int quitCopies = 3;
constexpr std::uint32_t longestRoundTripMs = 60'000;

// A zero echo means "no stamp yet" to noteStamps(), so a time in the first millisecond becomes 1
// instead of 0. The value wraps with 32 bits, which the unsigned subtraction there tolerates.
std::uint32_t stampOf(Micros now) {
    const auto ms = static_cast<std::uint32_t>(now.count() / 1000);
    return ms == 0 ? 1 : ms;
}

// The maps are ordered by tick, so erasing from the front drops the oldest.
template <typename Map>
void keepNewest(Map& map, std::size_t count) {
    while (map.size() > count) map.erase(map.begin());
}

}  // namespace

std::uint64_t DropCounts::total() const {
    std::uint64_t sum = stale + otherSession + foreignKeys + conflicting + outOfRange + gaps;
    for (std::uint64_t n : unread) sum += n;
    return sum;
}

// Without a configured delay, delay_ stays at the minimum until connect() derives one from the
// round trip.
LockstepSession::LockstepSession(SessionConfig config) : config_(std::move(config)) {
    if (config_.inputDelay) delay_ = std::clamp(*config_.inputDelay, minInputDelay, maxInputDelay);
}

template <typename Stamped>
void LockstepSession::stampOut(Stamped& packet, Micros now) const {
    packet.stamp = stampOf(now);
    if (!peerStamp_) return;
    packet.echo = *peerStamp_;
    // The time since the peer's stamp arrived is capped at 65535 ms to fit the 16-bit field.
    packet.echoHeld = static_cast<std::uint16_t>(
        std::min<std::int64_t>((now - peerStampAt_).count() / 1000, 0xffff));
}

// The round trip: this side's stamp came back, held on the other side for `held` milliseconds.
void LockstepSession::noteStamps(std::uint32_t stamp, std::uint32_t echo, std::uint16_t held,
                                 Micros now) {
    peerStamp_ = stamp;
    peerStampAt_ = now;
    if (echo == 0) return;
    // With echo 1000, held 30 and the clock now at 1080, the round trip is 50 ms. If held exceeds
    // the time elapsed, the unsigned result wraps to a huge number, which the limit below rejects.
    const std::uint32_t rtt = stampOf(now) - echo - held;
    if (rtt < longestRoundTripMs) roundTrip_.sample(Micros{std::int64_t{rtt} * 1000});
}

Hello LockstepSession::hello(Micros now) const {
    Hello h;
    h.programVersion = config_.programVersion;
    h.fps = static_cast<std::uint16_t>(config_.fps);
    h.clock = config_.seat == 1 ? config_.clock : 0;
    h.seat = static_cast<std::uint8_t>(config_.seat);
    // Naming the peer's session tells it that its Hello has arrived; takeHello() on the other side
    // waits for this.
    h.peerSession = peerSession_;
    stampOut(h, now);
    return h;
}

std::vector<std::uint8_t> LockstepSession::seal(Body body) {
    // The first packet gets sequence 1, because the receiver starts at 0 and takes only higher
    // numbers.
    Packet packet{++sequence_, config_.session, std::move(body)};
    return writePacket(packet);
}

void LockstepSession::receive(std::span<const std::uint8_t> bytes, Micros now) {
    const ReadResult read = readPacket(bytes);
    if (const auto* fault = std::get_if<Fault>(&read)) {
        ++drops_.unread[static_cast<std::size_t>(*fault)];
        return;
    }
    // A Hello of another protocol matters only during the handshake; later it is ignored and not
    // counted.
    if (const auto* foreign = std::get_if<ForeignHello>(&read)) {
        if (phase_ == Phase::connecting) end(Phase::refused, refusal(hello(now), *foreign));
        return;
    }
    take(std::get<Packet>(read), now);
}

void LockstepSession::take(const Packet& packet, Micros now) {
    if (const auto* h = std::get_if<Hello>(&packet.body)) {
        takeHello(*h, packet.session, now);
        return;
    }
    // Until a Hello has been accepted there is no peer session, so any other packet is dropped
    // here.
    if (peerSession_ == 0 || packet.session != peerSession_) {
        ++drops_.otherSession;
        return;
    }
    if (packet.sequence <= peerSequence_) {
        ++drops_.stale;
        return;
    }
    peerSequence_ = packet.sequence;
    lastHeard_ = now;
    // The stamps are read before connect(), so that the first input delay can already use this
    // round trip.
    if (const auto* k = std::get_if<Keys>(&packet.body))
        noteStamps(k->stamp, k->echo, k->echoHeld, now);
    // Anything but a Hello comes from a side that has seen this side's Hello.
    if (phase_ == Phase::connecting) connect(now);
    // connect() may just have set this phase, so the packet that completes the handshake is itself
    // taken as well.
    if (phase_ != Phase::playing) return;
    std::visit(
        [&](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, Keys>) takeKeys(body);
            if constexpr (std::is_same_v<T, Hashes>) takeHashes(body);
            if constexpr (std::is_same_v<T, Quit>) takeQuit(body);
        },
        packet.body);
}

void LockstepSession::takeHello(const Hello& h, std::uint32_t session, Micros now) {
    if (peerSession_ != 0 && session != peerSession_) {
        ++drops_.otherSession;
        return;
    }
    if (phase_ != Phase::connecting) return;  // late copies of the handshake
    // This Hello answers a different session than ours, so it cannot complete this handshake.
    if (peerSession_ != 0 && h.peerSession != 0 && h.peerSession != config_.session) {
        ++drops_.otherSession;
        return;
    }
    if (auto why = refusal(hello(now), h)) {
        end(Phase::refused, std::move(*why));
        return;
    }
    peerSession_ = session;
    peerSeat_ = h.seat;
    agreement_ = agree(hello(now), h);
    noteStamps(h.stamp, h.echo, h.echoHeld, now);
    // Only a Hello that names our session proves that the peer has heard us. Otherwise this side
    // stays connecting, and its next Hello carries the peer's session just noted.
    if (h.peerSession == config_.session) connect(now);
}

void LockstepSession::connect(Micros now) {
    phase_ = Phase::playing;
    lastHeard_ = now;
    lastDelayChange_ = now;
    if (!config_.inputDelay) delay_ = inputDelayFor(roundTrip_, agreement_.fps);
    // With a delay of 3, ticks 0 to 2 are sealed empty and the first key pressed joins tick 3.
    sealOwn(delay_ - 1);  // no key can join before the first delay has passed
}

void LockstepSession::sealOwn(std::int64_t upTo) {
    // Sealing never moves back. When the delay shrinks by one, the new bound equals the old one
    // for a tick and nothing is unsealed.
    if (upTo <= ownSealed_) return;
    ownSealed_ = upTo;
    keysToSend_ = true;
}

void LockstepSession::takeKeys(const Keys& keys) {
    // The peer cannot acknowledge ticks that were never sealed. Only the acknowledgement is
    // ignored then; the keys in the packet are still examined.
    if (keys.ackNext > ownSealed_ + 1) {
        ++drops_.outOfRange;
    } else {
        peerAck_ = std::max<std::int64_t>(peerAck_, keys.ackNext);
    }

    if (keys.tickCount == 0) return;
    const std::int64_t first = keys.firstTick;
    const std::int64_t end = first + keys.tickCount;
    // The other side cannot have begun a tick this side has no keys for yet, so its own keys
    // reach at most an input delay past this side's.
    if (end > ownSealed_ + 1 + maxInputDelay) {
        ++drops_.outOfRange;
        return;
    }
    // peerKnown_ is the first tick still missing. If it is 8, a packet starting at 10 would make 8
    // and 9 count as known without their keys, so the whole packet is dropped and a resend must
    // fill the gap.
    if (first > peerKnown_) {
        ++drops_.gaps;
        return;
    }
    std::map<std::int64_t, std::string> sent;
    for (const TickKey& k : keys.keys) {
        if (!seatMaySend(peerSeat_, k.key)) {
            // Counted only for new ticks, so that resends do not count the same key again. The
            // tick itself still becomes known, without that key.
            if (k.tick >= peerKnown_) ++drops_.foreignKeys;
            continue;
        }
        sent[k.tick] += k.key;
    }
    // Ticks already known must say what they said before; the first word stands.
    for (std::int64_t t = std::max(first, next_); t < std::min(end, peerKnown_); ++t) {
        // A tick absent from either map had no keys and compares as empty, so a key added or left
        // out in a resend is noticed too.
        const auto before = peer_.find(t);
        const auto now_ = sent.find(t);
        const std::string_view was = before == peer_.end() ? "" : std::string_view(before->second);
        const std::string_view is = now_ == sent.end() ? "" : std::string_view(now_->second);
        if (was != is) ++drops_.conflicting;
    }
    // Only ticks from the old peerKnown_ on are stored, so this has to run before peerKnown_
    // moves.
    for (auto it = sent.lower_bound(peerKnown_); it != sent.end(); ++it)
        peer_[it->first] = it->second;
    peerKnown_ = std::max(peerKnown_, end);
}

void LockstepSession::takeHashes(const Hashes& hashes) {
    for (const TickHash& h : hashes.hashes) {
        // Repeats are skipped, and so are ticks too far ahead: keepNewest() drops the lowest ticks
        // first, so a far future one would stay and push out useful hashes.
        if (peerHashes_.count(h.tick) || h.tick > next_ + maxInputDelay + 1) continue;
        peerHashes_[h.tick] = h;
        keepNewest(peerHashes_, keptHashes);
        compareHash(h.tick);
        if (phase_ != Phase::playing) return;
    }
}

void LockstepSession::takeQuit(const Quit& quit) {
    switch (quit.reason) {
        case QuitReason::left:
            end(Phase::peerLeft, "the other player left the game");
            break;
        case QuitReason::gaveUp:
            end(Phase::peerLeft, "the other player gave up waiting for this side");
            break;
        case QuitReason::desync:
            end(Phase::desync,
                "the other side found that the two games went different ways near tick " +
                    std::to_string(quit.tick));
            break;
        case QuitReason::refused:
            end(Phase::refused, "the other player refused the game");
            break;
    }
}

void LockstepSession::compareHash(std::uint32_t tick) {
    const auto mine = ownHashes_.find(tick);
    const auto theirs = peerHashes_.find(tick);
    // Called when either side's hash is stored, so whichever arrives second triggers the
    // comparison.
    if (mine == ownHashes_.end() || theirs == peerHashes_.end()) return;
    ++hashesCompared_;
    const bool same = mine->second.state == theirs->second.state &&
                      mine->second.picture == theirs->second.picture;
    if (same) return;
    end(Phase::desync,
        "the two games went different ways at tick " + std::to_string(tick) + " (" +
            (mine->second.state != theirs->second.state ? "the state" : "the picture") +
            " differs): keep both recordings for a bug report");
    quitsToSend_ = quitCopies;
}

void LockstepSession::end(Phase phase, std::string message) {
    // The first ending stands: a quit() after a desync changes neither the phase nor the message.
    if (phase_ != Phase::connecting && phase_ != Phase::playing) return;
    phase_ = phase;
    message_ = std::move(message);
}

bool LockstepSession::press(char key) {
    if (phase_ != Phase::playing) return false;
    if (!seatMaySend(config_.seat, key)) return false;
    // While beginTick() waits for tick 11 with a delay of 3, tick 13 is already sealed and may
    // have been sent, so a key pressed then joins 14.
    const std::int64_t tick = std::max(tickInProgress() + delay_, ownSealed_ + 1);
    std::string& keys = own_[tick];
    if (keys.size() >= maxKeysPerTick) return false;
    keys += key;
    return true;
}

std::optional<TickKeys> LockstepSession::beginTick(Micros now) {
    // A side that left had sent its keys before its Quit: the ticks they complete are still
    // played, so a game that ended there by itself (a win, q) ends here at the same tick,
    // even when the Quit arrives in the same breath as the last keys.
    if (phase_ != Phase::playing && phase_ != Phase::peerLeft) return std::nullopt;
    // Before tick 0 no tick has ended, and connect() has sealed the first ones. After the peer has
    // left, nothing more is sealed.
    if (next_ > 0 && phase_ == Phase::playing) {
        if (!config_.inputDelay && now - lastDelayChange_ >= delayStep) {
            const int wanted = inputDelayFor(roundTrip_, agreement_.fps);
            if (wanted != delay_) {
                delay_ += wanted > delay_ ? 1 : -1;
                lastDelayChange_ = now;
            }
        }
        // The tick in progress has ended: the keys pressed in it are final.
        sealOwn(next_ - 1 + delay_);
    }
    // ownSealed_ includes its tick but peerKnown_ does not: with both at 12, tick 12 still waits
    // for the peer's keys. stalledSince_ keeps the first failed attempt, so waiting() measures the
    // whole stall.
    if (next_ > ownSealed_ || next_ >= peerKnown_) {
        if (!stalledSince_) stalledSince_ = now;
        return std::nullopt;
    }
    stalledSince_.reset();
    TickKeys keys;
    keys.tick = next_;
    std::string mine;
    std::string theirs;
    if (const auto it = own_.find(next_); it != own_.end()) mine = it->second;
    if (const auto it = peer_.find(next_); it != peer_.end()) theirs = it->second;
    (config_.seat == 1 ? keys.ship1 : keys.ship2) = mine;
    (config_.seat == 1 ? keys.ship2 : keys.ship1) = theirs;
    ++next_;
    peer_.erase(peer_.begin(), peer_.lower_bound(next_));
    // Own keys outlive their tick until they are acknowledged, because keysPacket() resends from
    // peerAck_.
    own_.erase(own_.begin(), own_.lower_bound(std::min(next_, peerAck_)));
    return keys;
}

bool LockstepSession::hashDue(std::int64_t tick) const {
    // The fps test also keeps the remainder from dividing by zero.
    return phase_ == Phase::playing && agreement_.fps > 0 && tick % agreement_.fps == 0;
}

void LockstepSession::recordHash(const TickHash& hash) {
    if (phase_ != Phase::playing || ownHashes_.count(hash.tick)) return;
    ownHashes_[hash.tick] = hash;
    keepNewest(ownHashes_, keptHashes);
    hashesToSend_ = true;
    compareHash(hash.tick);
}

void LockstepSession::quit() {
    if (phase_ == Phase::left) return;
    // Read before end() changes the phase; a side that was still connecting sends no Quit.
    const bool wasPlaying = phase_ == Phase::playing;
    end(Phase::left, "this side left the game");
    if (wasPlaying) quitsToSend_ = quitCopies;
}

bool LockstepSession::waiting(Micros now) const {
    if (phase_ != Phase::playing) return false;
    if (now - lastHeard_ >= config_.silenceNotice) return true;
    // Packets may keep arriving while the keys for the next tick do not, so a stall counts apart
    // from silence.
    return stalledSince_ && now - *stalledSince_ >= config_.silenceNotice;
}

Keys LockstepSession::keysPacket(Micros now) const {
    Keys k;
    k.ackNext = static_cast<std::uint32_t>(peerKnown_);
    k.firstTick = static_cast<std::uint32_t>(peerAck_);
    std::int64_t count = 0;
    auto it = own_.lower_bound(peerAck_);
    // Covers consecutive sealed ticks from the first unacknowledged one: peerAck_ 12 and
    // ownSealed_ 15 give a count of 4. A tick whose keys do not fit ends the run before it is
    // counted, so the packet never claims a tick whose keys it lacks. With nothing to resend, the
    // count is 0 and the packet still carries the acknowledgement and stamps.
    while (count < static_cast<std::int64_t>(maxTicksPerPacket) && peerAck_ + count <= ownSealed_) {
        const std::int64_t tick = peerAck_ + count;
        if (it != own_.end() && it->first == tick) {
            if (k.keys.size() + it->second.size() > maxKeysPerPacket) break;
            for (char key : it->second) k.keys.push_back({static_cast<std::uint32_t>(tick), key});
            ++it;
        }
        ++count;
    }
    k.tickCount = static_cast<std::uint16_t>(count);
    stampOut(k, now);
    return k;
}

std::vector<std::vector<std::uint8_t>> LockstepSession::outgoing(Micros now) {
    std::vector<std::vector<std::uint8_t>> out;
    // Checked first, so that the Quit leaves in this same call.
    if (phase_ == Phase::playing && now - lastHeard_ >= config_.giveUp) {
        end(Phase::gaveUp, "the other player has been silent for " +
                               std::to_string(config_.giveUp.count() / 1'000'000) +
                               " seconds: the game is given up");
        quitsToSend_ = quitCopies;
    }
    const bool due = !sentAny_ || now - lastSent_ >= config_.heartbeat;
    switch (phase_) {
        case Phase::connecting:
            if (!sentAny_ || now - lastSent_ >= config_.helloEvery) out.push_back(seal(hello(now)));
            break;
        case Phase::playing:
            // Newly sealed ticks go out at once; otherwise the heartbeat decides.
            if (keysToSend_ || due) out.push_back(seal(keysPacket(now)));
            keysToSend_ = false;
            if (!ownHashes_.empty() && (hashesToSend_ || now - lastHashSent_ >= hashResend)) {
                Hashes h;
                // Walks back from the newest hash and inserts at the front, so the packet holds
                // the latest ones in rising tick order.
                for (auto it = ownHashes_.rbegin();
                     it != ownHashes_.rend() && h.hashes.size() < maxHashesPerPacket; ++it)
                    h.hashes.insert(h.hashes.begin(), it->second);
                out.push_back(seal(std::move(h)));
                hashesToSend_ = false;
                lastHashSent_ = now;
            }
            break;
        default:
            if (quitsToSend_ > 0) {
                --quitsToSend_;
                QuitReason reason = QuitReason::left;
                if (phase_ == Phase::gaveUp) reason = QuitReason::gaveUp;
                if (phase_ == Phase::desync) reason = QuitReason::desync;
                out.push_back(seal(Quit{reason, static_cast<std::uint32_t>(next_)}));
            }
            break;
    }
    if (!out.empty()) {
        sentAny_ = true;
        lastSent_ = now;
    }
    return out;
}

}  // namespace rymd::net
