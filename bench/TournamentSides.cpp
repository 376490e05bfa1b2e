/*
 * Turns a side's name into a Side, and a Side into whatever presses its ship's keys. Pilots and
 * modelled people become a ShipPlayer that acts during the game, while random and recorded sides
 * get a key script made beforehand. A caller asks sidePlayer first and turns to sideKeys when that
 * returns null.
 */
#include "TournamentSides.h"

#include <algorithm>

#include "PersonModels.h"
#include "screen/Random.h"

namespace rymd {
namespace {

// A key about every fourth tick, as a person mashing the keys would: many steering changes
// and shots a second, and a space bar among every five keys.
constexpr float pressOdds = 0.25f;

}  // namespace

// The string alternative is an error message for the user, not a name.
std::variant<Side, std::string> sideNamed(const std::string& text) {
    Side side;
    side.name = text;
    if (const auto level = levelNamed(text)) {
        side.kind = Side::Kind::pilot;
        side.level = *level;
        return side;
    }
    // The kind is left as Side sets it by default, so "random" depends on that default.
    if (text == "random") return side;
    if (text == "beginner" || text == "good") {
        side.kind = text == "good" ? Side::Kind::good : Side::Kind::beginner;
        return side;
    }
    if (text.rfind("keys:", 0) == 0) {
        const std::string path = text.substr(5);
        auto loaded = loadRecording(path);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            return path + ":" + std::to_string(error->line) + ": " + error->message;
        }
        side.kind = Side::Kind::recording;
        side.recorded = std::get<Recording>(std::move(loaded)).keys;
        return side;
    }
    return "a side is easy, normal, hard, auto, beginner, good, random or keys:FILE, not '" + text +
           "'";
}

KeyScript sideKeys(const Side& side, int player, std::int64_t ticks, std::uint64_t seed) {
    const PlayerKeys own = keysOf(player);
    const char keys[] = {own.counterClockwise, own.clockwise, own.straight, own.fire, ' '};
    KeyScript script;
    if (side.kind == Side::Kind::recording) {
        for (const ScriptKey& key : side.recorded) {
            // Drops the other ship's keys but keeps the space bar, and leaves the order by tick
            // that merging needs.
            if (std::find(std::begin(keys), std::end(keys), key.key) != std::end(keys)) {
                script.push_back(key);
            }
        }
        return script;
    }
    if (side.kind != Side::Kind::random) return script;
    MixingRandom chance;
    chance.reseed(static_cast<double>(seed));
    // The ship is seeded in as well as the game, since both sides may be random in one game.
    chance.reseed(player);
    for (std::int64_t tick = 0; tick < ticks; ++tick) {
        if (chance.next() >= pressOdds) continue;
        // A draw of 0.61 gives 3.05 and so index 3, fire; the cap at 4 keeps a product that
        // reaches 5 inside the array.
        const auto pick = static_cast<std::size_t>(chance.next() * 5.0f);
        script.push_back({tick, keys[std::min<std::size_t>(pick, 4)]});
    }
    return script;
}

std::unique_ptr<ShipPlayer> sidePlayer(const Side& side, int player, double clock,
                                       std::uint64_t seed) {
    switch (side.kind) {
        case Side::Kind::pilot:
            return std::make_unique<Pilot>(player, side.level, clock);
        case Side::Kind::beginner:
            return std::make_unique<Beginner>(player, seed);
        case Side::Kind::good:
            return std::make_unique<GoodPlayer>(player, seed);
        // Random and recorded sides end here.
        default:
            return nullptr;
    }
}

}  // namespace rymd
