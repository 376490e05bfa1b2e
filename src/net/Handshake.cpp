/*
 * Judges whether two Hellos can share a game and, once they can, takes the game's pace and clock
 * from the one whose seat is 1. Each side calls this with the two Hellos swapped, and picking the
 * host by seat is what makes both arrive at the same Agreement.
 */
#include "net/Handshake.h"

namespace rymd::net {
namespace {

std::string paceText(int fps) {
    return fps == 0 ? "the host's pace" : std::to_string(fps) + " ticks a second";
}

}  // namespace

std::optional<std::string> refusal(const Hello& mine, const Hello& theirs) {
    if (theirs.programVersion != mine.programVersion) {
        return "the other player runs rymdduell " + theirs.programVersion + ", this is rymdduell " +
               mine.programVersion + ": both must run the same version";
    }
    // Must come before the host is picked: with equal seats, each side would take a different
    // Hello for the host's.
    if (theirs.seat == mine.seat) {
        return "both sides mean to fly ship " + std::to_string(mine.seat) +
               ": one side hosts (ship 1), the other joins (ship 2)";
    }
    const Hello& host = mine.seat == 1 ? mine : theirs;
    if (host.fps == 0) return std::string("the host names no pace");
    // A pace of 0 accepts the host's: 0 against 60 passes, 30 against 60 is refused.
    if (mine.fps != 0 && theirs.fps != 0 && mine.fps != theirs.fps) {
        return "the other player plays at " + paceText(theirs.fps) + ", this side at " +
               paceText(mine.fps) + ": both must use the same --fps";
    }
    return std::nullopt;
}

std::string refusal(const Hello& mine, const ForeignHello& theirs) {
    return "the other player runs rymdduell " + theirs.programVersion + " (network protocol " +
           std::to_string(theirs.protocol) + "), this is rymdduell " + mine.programVersion +
           " (network protocol " + std::to_string(protocolVersion) +
           "): both must run the same version";
}

Agreement agree(const Hello& mine, const Hello& theirs) {
    const Hello& host = mine.seat == 1 ? mine : theirs;
    return {host.fps, host.clock};
}

}  // namespace rymd::net
