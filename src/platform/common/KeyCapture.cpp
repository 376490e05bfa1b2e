/*
 * Collects one key position per game key. Each accepted press is appended to taken_ at its role's
 * index in KeyBindings::gameKeys, so next_ equals taken_.size(). The screen asks for the role at
 * next_, and bindings() turns the finished list into text for KeyBindings::parse.
 */
#include "platform/common/KeyCapture.h"

#include <algorithm>
#include <variant>

namespace rymd {

std::vector<std::string> KeyCapture::lines() const {
    std::vector<std::string> out = {"Rymdduell: tangenter", ""};
    if (!done()) {
        out.push_back("Tryck en tangent för " + roleOf(KeyBindings::gameKeys[next_]));
    }
    out.push_back(refused_.value_or(""));
    out.emplace_back("Esc avbryter; de gamla tangenterna gäller då.");
    return out;
}

bool KeyCapture::press(int position) {
    // Extra presses must not grow taken_, or bindings() would index past the end of gameKeys.
    if (done()) return true;
    const std::string name = nameOfPosition(position);
    // The name has to read back as a position, since bindings() passes on names, not numbers.
    if (!positionNamed(name)) {
        refused_ = "Den tangenten kan spelet inte använda; välj en annan.";
        return false;
    }
    // The index found is the owner's role: a match at index 1 belongs to game key '3'.
    if (const auto owner = std::find(taken_.begin(), taken_.end(), position);
        owner != taken_.end()) {
        refused_ = name + " är redan " +
                   roleOf(KeyBindings::gameKeys[static_cast<std::size_t>(owner - taken_.begin())]) +
                   "; välj en annan.";
        return false;
    }
    if (KeyBindings::reservedFor(position)) {
        refused_ = name + " är fönstrets egen tangent; välj en annan.";
        return false;
    }
    refused_.reset();
    taken_.push_back(position);
    ++next_;
    return done();
}

KeyBindings KeyCapture::bindings() const {
    std::string moves;
    // Keys a and d pressed first give "1=a,3=d".
    for (std::size_t i = 0; i < taken_.size(); ++i) {
        if (i > 0) moves += ',';
        moves += std::string(1, KeyBindings::gameKeys[i]) + "=" + nameOfPosition(taken_[i]);
    }
    // Every role has a key of its own, and none is the window's: these always read.
    const auto read = KeyBindings::parse(moves, KeyBindings());
    return std::holds_alternative<KeyBindings>(read) ? std::get<KeyBindings>(read) : KeyBindings();
}

}  // namespace rymd
