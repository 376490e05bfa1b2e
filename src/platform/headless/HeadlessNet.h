#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "net/EnetTransport.h"
#include "platform/common/LockstepGate.h"
#include "platform/common/NetPlay.h"
#include "platform/common/Recording.h"

namespace rymd {

// One side of a game across two machines, once both sides agreed on it (headless and the
// window alike).
struct HeadlessNet {
    std::unique_ptr<net::EnetTransport> link;
    std::unique_ptr<LockstepGate> gate;
};

// Whether a script holds only keys this side may press online; else the message.
std::optional<std::string> scriptFitsSeat(const Recording& script, int seat);

// Opens the link, waits for the other side and agrees the game with it (the host's fps, the
// joining side's `fps` if given, to be checked). An exit status, said, when that fails. With
// `catchSignals`, SIGINT and SIGTERM end the run (the window has its own way).
std::variant<HeadlessNet, int> startNetGame(const NetPlay& net, int fps, double clock,
                                            std::ostream& errors, bool catchSignals);

// `rymdduell --relay PORT`: a relay for native players until SIGINT or SIGTERM.
int runRelayUntilStopped(std::uint16_t port, std::ostream& errors);

}  // namespace rymd
