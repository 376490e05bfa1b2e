#include "platform/common/PadSeats.h"

#include <algorithm>

namespace rymd {

PadSeats::PadSeats(int firstPlayer, std::array<bool, 2> open)
    : order_{firstPlayer == 2 ? 2 : 1, firstPlayer == 2 ? 1 : 2}, open_(open) {}

std::optional<int> PadSeats::freeSeat() const {
    for (const int player : order_) {
        if (!open_[static_cast<std::size_t>(player - 1)]) continue;
        const bool taken = std::any_of(pads_.begin(), pads_.end(),
                                       [&](const Pad& pad) { return pad.player == player; });
        if (!taken) return player;
    }
    return std::nullopt;
}

std::optional<int> PadSeats::arrive(int pad) {
    if (const auto known =
            std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == pad; });
        known != pads_.end()) {
        return known->player;  // told twice of one pad
    }
    const std::optional<int> seat = freeSeat();
    pads_.push_back({pad, seat});
    return seat;
}

std::optional<PadSeats::Handover> PadSeats::leave(int pad) {
    const auto gone =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == pad; });
    if (gone == pads_.end()) return std::nullopt;
    const std::optional<int> seat = gone->player;
    pads_.erase(gone);
    if (!seat) return std::nullopt;
    for (Pad& waiting : pads_) {
        if (!waiting.player) {
            waiting.player = seat;
            return Handover{waiting.id, *seat};
        }
    }
    return std::nullopt;
}

std::optional<int> PadSeats::playerOf(int pad) const {
    for (const Pad& p : pads_) {
        if (p.id == pad) return p.player;
    }
    return std::nullopt;
}

}  // namespace rymd
