#include "screen/DrawProgramCache.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace rymd {
namespace {

bool draws(std::span<const PenOp> ops) {
    return std::any_of(ops.begin(), ops.end(), [](const PenOp& op) { return op.draw; });
}

}  // namespace

std::size_t DrawProgramCache::slotOf(std::string_view text, int angle) {
    // The first and last eight characters, the length and the angle: enough to tell apart the
    // shapes of a game and their angles, at the cost of two loads rather than a pass over the
    // text. Whatever collides is still told apart by the full comparison in programOf.
    std::uint64_t head = 0, tail = 0;
    if (text.size() >= sizeof head) {
        std::memcpy(&head, text.data(), sizeof head);
        std::memcpy(&tail, text.data() + text.size() - sizeof tail, sizeof tail);
    } else {
        std::memcpy(&head, text.data(), text.size());
    }
    const std::uint64_t key = head ^ (tail << 29 | tail >> 35) ^
                              (std::uint64_t{text.size()} << 48) ^
                              static_cast<std::uint64_t>(angle + 360);
    // The top bits of a multiplicative hash depend on every bit of the key.
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 58) % slotCount;
}

DrawProgramCache::Program DrawProgramCache::programOf(std::string_view text, int angle) {
    assert(holds(text));
    Slot& slot = slots_[slotOf(text, angle)];
    const bool found = slot.length == text.size() && slot.startAngle == angle &&
                       std::memcmp(slot.text.data(), text.data(), text.size()) == 0;
    Slot* program = &slot;
    if (!found) {
        DrawStringReader reader(text, angle);
        read_.opCount = static_cast<std::uint8_t>(reader.read(read_.ops));
        assert(reader.done());
        std::memcpy(read_.text.data(), text.data(), text.size());
        read_.length = static_cast<std::uint8_t>(text.size());
        read_.startAngle = static_cast<std::int16_t>(angle);
        read_.endAngle = static_cast<std::int16_t>(reader.angle());
        const std::span<const PenOp> ops(read_.ops.data(), read_.opCount);
        if (draws(ops)) {
            slot = read_;
        } else {
            program = &read_;
        }
    }
    return {{program->ops.data(), program->opCount}, program->endAngle};
}

}  // namespace rymd
