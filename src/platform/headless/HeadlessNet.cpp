#include "platform/headless/HeadlessNet.h"

#include <csignal>
#include <ostream>
#include <random>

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
    net::SessionConfig config;
    config.programVersion = RYMD_VERSION;
    config.seat = play.seat();
    config.fps = fps;
    config.clock = play.hosting ? clock : 0;
    config.inputDelay = play.inputDelay;
    config.session = freshSession();
    side.gate = std::make_unique<LockstepGate>(config, *side.link);
    if (catchSignals) {
        catchStopSignals();
        side.gate->stopWhen([] { return stopSignalled != 0; });
    }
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

}  // namespace rymd
