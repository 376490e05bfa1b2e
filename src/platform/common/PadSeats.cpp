/*
 * Keeps the connected pads in a list in arrival order, where a pad holding a PadKeys has a seat
 * and one without waits. Which seat is free is worked out from that list each time, so no second
 * record can disagree with it. Arrivals and departures also leave one notice, the newest replacing
 * an older one not yet taken.
 */
#include "platform/common/PadSeats.h"

#include <algorithm>
#include <utility>

namespace rymd {
namespace {

std::string player(int number) {
    return "spelare " + std::to_string(number);
}

}  // namespace

// Any first player other than 2 counts as 1.
PadSeats::PadSeats(int firstPlayer, std::array<bool, 2> open)
    : order_{firstPlayer == 2 ? 2 : 1, firstPlayer == 2 ? 1 : 2}, open_(open) {}

const PadSeats::Pad* PadSeats::find(int pad) const {
    const auto found =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == pad; });
    return found == pads_.end() ? nullptr : &*found;
}

PadSeats::Pad* PadSeats::find(int pad) {
    // Casting const away is allowed here, since this overload runs on a PadSeats that is not
    // const.
    return const_cast<Pad*>(std::as_const(*this).find(pad));
}

std::optional<int> PadSeats::freeSeat() const {
    for (const int seat : order_) {
        // Seats count from 1, the array from 0.
        if (!open_[static_cast<std::size_t>(seat - 1)]) continue;
        const bool taken = std::any_of(pads_.begin(), pads_.end(), [&](const Pad& pad) {
            return pad.keys && pad.keys->player() == seat;
        });
        if (!taken) return seat;
    }
    return std::nullopt;
}

std::optional<int> PadSeats::arrive(int pad, std::string_view name) {
    if (known(pad)) return playerOf(pad);  // told twice of one pad
    Pad arriving{pad, std::string(name.substr(0, nameLength)), std::nullopt};
    const std::optional<int> seat = freeSeat();
    if (seat) {
        arriving.keys.emplace(*seat);
        notice_ = arriving.name + " styr " + player(*seat);
    } else {
        notice_ = arriving.name + " väntar: båda skeppen har sin spelare";
    }
    pads_.push_back(std::move(arriving));
    return seat;
}

std::optional<PadSeats::Handover> PadSeats::leave(int pad) {
    const Pad* gone = find(pad);
    if (!gone) return std::nullopt;
    const std::optional<int> seat = playerOf(pad);
    // Made before the erase, which would leave `gone` pointing at another pad or past the end.
    notice_ = gone->name + " urkopplad" +
              (seat ? "; " + player(*seat) + ":s skepp flyger vidare som det flög" : std::string());
    pads_.erase(pads_.begin() + (gone - pads_.data()));
    if (!seat) return std::nullopt;
    // The list is in arrival order, so the pad that has waited longest takes the seat. Its PadKeys
    // starts from rest, so a control it already holds gives its key at the next change.
    for (Pad& waiting : pads_) {
        if (!waiting.keys) {
            waiting.keys.emplace(*seat);
            // Replaces the notice of the pad that left.
            notice_ = waiting.name + " styr " + player(*seat);
            return Handover{waiting.id, *seat};
        }
    }
    return std::nullopt;
}

std::optional<int> PadSeats::playerOf(int pad) const {
    const Pad* known = find(pad);
    if (!known || !known->keys) return std::nullopt;
    return known->keys->player();
}

std::string PadSeats::change(int pad, const PadControls& now) {
    Pad* known = find(pad);
    return known && known->keys ? known->keys->change(now) : std::string();
}

std::optional<std::string> PadSeats::takeNotice() {
    return std::exchange(notice_, std::nullopt);
}

std::vector<std::string> PadSeats::helpLines() const {
    std::vector<std::string> lines;
    for (const Pad& pad : pads_) {
        lines.push_back(pad.name + ": " +
                        (pad.keys ? player(pad.keys->player()) : "väntar på en plats"));
    }
    if (lines.empty()) lines.emplace_back("Ingen handkontroll ansluten.");
    return lines;
}

}  // namespace rymd
