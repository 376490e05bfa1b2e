/*
 * Seats game pads and turns changes of their controls into keys. update adds an unknown pad and
 * asks seats_ for a ship; unplugged removes a pad and may pass its ship to a waiting one. A pad
 * gets its keys together with its ship, and notice_ holds the latest message until takeNotice
 * collects it.
 */
#include "platform/web/WebPads.h"

#include <algorithm>
#include <utility>

namespace rymd {
namespace {

std::string player(int number) {
    return "spelare " + std::to_string(number);
}

}  // namespace

// The pointer goes into pads_, so it holds only until the next push_back or erase.
WebPads::Pad* WebPads::find(int index) {
    const auto found = std::find_if(pads_.begin(), pads_.end(),
                                    [&](const Pad& pad) { return pad.index == index; });
    return found == pads_.end() ? nullptr : &*found;
}

std::string WebPads::update(int index, const std::string& name, const PadControls& now) {
    Pad* pad = find(index);
    if (!pad) {
        // Browsers name pads by their USB ids too: the first words say enough.
        Pad arriving{index, name.substr(0, 40), std::nullopt};
        if (const auto seat = seats_.arrive(index)) {
            arriving.keys.emplace(*seat);
            notice_ = arriving.name + " styr " + player(*seat);
        } else {
            notice_ = arriving.name + " väntar: båda skeppen har sin spelare";
        }
        pads_.push_back(std::move(arriving));
        pad = &pads_.back();
    }
    // A waiting pad makes no keys; a new pad's first controls count in the same call that seats
    // it.
    return pad->keys ? pad->keys->change(now) : std::string();
}

void WebPads::unplugged(int index) {
    Pad* pad = find(index);
    if (!pad) return;
    // Asked before leave gives the seat up, as the notice needs it; the name is likewise used
    // before erase destroys the pad.
    const std::optional<int> seat = seats_.playerOf(index);
    notice_ = pad->name + " urkopplad" +
              (seat ? "; " + player(*seat) + ":s skepp flyger vidare som det flög" : std::string());
    pads_.erase(pads_.begin() + (pad - pads_.data()));
    if (const auto handover = seats_.leave(index)) {
        // Looked up only now, because the erase above may have moved the pads.
        if (Pad* next = find(handover->pad)) {
            next->keys.emplace(handover->player);
            notice_ = next->name + " styr " + player(handover->player);
        }
    }
}

std::optional<std::string> WebPads::takeNotice() {
    return std::exchange(notice_, std::nullopt);
}

std::vector<std::string> WebPads::helpLines() const {
    std::vector<std::string> lines;
    for (const Pad& pad : pads_) {
        lines.push_back(pad.name + ": " +
                        (pad.keys ? player(pad.keys->player()) : "väntar på en plats"));
    }
    if (lines.empty()) lines.emplace_back("Ingen handkontroll ansluten.");
    return lines;
}

}  // namespace rymd
