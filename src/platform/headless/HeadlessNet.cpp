#include "platform/headless/HeadlessNet.h"

#include <csignal>
#include <ostream>
#include <random>

#include "net/EnetRelay.h"
#include "net/RelayClient.h"
#include "net/SeatKeys.h"
#include "platform/common/QuotedInput.h"

namespace rymd {

std::optional<std::string> scriptFitsSeat(const Recording& script, int seat) {
    if (script.version != 0) {
        return "online a script gives this side's keys, not a recording (a recording is "
               "played again without --host or --join)";
    }
    for (const ScriptKey& key : script.keys) {
        if (net::seatMaySend(seat, key.key)) continue;
        const std::string shown = key.key == ' ' ? "space" : std::string(1, key.key);
        return "the key " + quotedInput(shown) + " at tick " + std::to_string(key.tick) +
               " is not ship " + std::to_string(seat) +
               "'s: online a script gives only this side's ship's keys, space and q";
    }
    return std::nullopt;
}

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void noteStop(int) {
    stopSignalled = 1;
}

// SIGINT and SIGTERM end an online run as a closed window does: the other side is told at
// once instead of waiting out the silence, and this side's outputs are written.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

std::uint32_t freshSession() {
    std::random_device random;
    std::uint32_t number = 0;
    while (number == 0) number = random();
    return number;
}

}  // namespace

std::variant<HeadlessNet, int> startNetGame(const NetPlay& play, int fps, double clock,
                                            std::ostream& errors, bool catchSignals) {
    HeadlessNet side;
    try {
        side.link = play.hosting ? net::EnetTransport::host(play.port)
                                 : net::EnetTransport::join(play.host, play.port);
    } catch (const net::NetError& error) {
        errors << "rymdduell: " << error.what() << "\n";
        return netLostStatus;
    }
    if (catchSignals) catchStopSignals();
    if (play.room) {
        // The relay seats this side before any game packet: the side that asked for the room
        // is in it first and flies ship 1.
        const auto seated = net::askSeat(*side.link, *play.room, std::chrono::seconds{15},
                                         [] { return stopSignalled != 0; });
        if (const auto* why = std::get_if<std::string>(&seated)) {
            errors << "rymdduell: " << *why << " (" << play.host << ":" << play.port << ")\n";
            return netLostStatus;
        }
        const auto& seat = std::get<net::RelaySeated>(seated);
        if (seat.seat != play.seat()) {
            errors << "rymdduell: the relay gave ship " << seat.seat << ", not ship " << play.seat()
                   << "\n";
            return netLostStatus;
        }
        if (play.room->empty()) {
            // Said at once, so a script (or a friend) can read it.
            errors << "rymdduell: room " << seat.code
                   << ": waiting for the other player (they join with --room " << seat.code << ")"
                   << std::endl;
        }
    }
    net::SessionConfig config;
    config.programVersion = RYMD_VERSION;
    config.seat = play.seat();
    config.fps = fps;
    config.clock = play.rules() ? clock : 0;
    config.inputDelay = play.inputDelay;
    config.session = freshSession();
    side.gate = std::make_unique<LockstepGate>(config, *side.link);
    if (catchSignals) side.gate->stopWhen([] { return stopSignalled != 0; });
    if (play.hosting) {
        // Said at once (the port may be one the system chose), so a script can read it.
        errors << "rymdduell: waiting for the other player on UDP port " << side.link->port()
               << std::endl;
    }
    if (!side.gate->connect()) {
        const NetEnd end = side.gate->end();
        errors << "rymdduell: " << end.message;
        if (!play.hosting) errors << " (" << play.host << ":" << play.port << ")";
        errors << "\n";
        return end.status;
    }
    return side;
}

int runRelayUntilStopped(std::uint16_t port, std::ostream& errors) {
    catchStopSignals();
    return net::runRelay(port, errors, [] { return stopSignalled != 0; });
}

}  // namespace rymd
