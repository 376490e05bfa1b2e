/*
 * Writes the end of a run and the state of the game as one JSON object, and puts the reason for
 * the end into words and into a tick count. stateJson appends to a single string from top to
 * bottom, with object() and field() adding the repeated parts and jsonString() quoting the text
 * values. Commas and brackets between sections are written by hand, so a new section must carry
 * its own.
 */
#include "platform/common/StateJson.h"

#include <cstdio>
#include <initializer_list>

namespace rymd {
namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// "name": value, on the end of the text. The state is built by appending to one string: one
// made for every piece would cost the page more code than the state is worth.
void field(std::string& j, const char* name, long long value) {
    j += '"';
    j += name;
    j += "\": ";
    j += std::to_string(value);
}

// Values are whole numbers, so a flag appears as a number, not as true or false. The name is
// written without escaping and has to be plain text.
struct Field {
    const char* name;
    long long value;
};

// {"a": 1, "b": 2} on the end of the text, after ", " unless it is the first of its list.
void object(std::string& j, bool first, std::initializer_list<Field> fields) {
    if (!first) j += ", ";
    j += '{';
    for (const Field& f : fields) {
        // Compares addresses to find the first field, which works only because `f` is a reference
        // into the list; a copy would never match.
        if (&f != fields.begin()) j += ", ";
        field(j, f.name, f.value);
    }
    j += '}';
}

}  // namespace

const char* runEndText(RunEnd end) {
    switch (end) {
        case RunEnd::terminated:
            return "terminated";
        case RunEnd::frames:
            return "frames";
        case RunEnd::ticks:
            return "ticks";
        case RunEnd::waiting:
            return "waiting";
        // Three different endings share the word "closed", so the text alone does not tell them
        // apart.
        case RunEnd::closed:
        case RunEnd::stopped:
        case RunEnd::dropped:
            break;
    }
    return "closed";
}

std::int64_t firstTickNotPlayed(const RunSummary& summary) {
    switch (summary.end) {
        case RunEnd::terminated:
        case RunEnd::frames:
        case RunEnd::waiting:
            // These endings count `tick` as played: terminated at tick 100 gives 101, while a run
            // ended by its tick limit at 100 gives 100. The result has the meaning
            // RecordingFile::finish gives its `end`.
            return summary.tick + 1;
        case RunEnd::ticks:
        case RunEnd::closed:
        case RunEnd::stopped:
        case RunEnd::dropped:
            break;
    }
    return summary.tick;
}

std::string stateJson(const RunSummary& summary, const GameState& game) {
    std::string j = "{\"end\": " + jsonString(runEndText(summary.end)) + ", ";
    field(j, "frames", summary.frames);
    j += ", ";
    field(j, "tick", summary.tick);
    j += ",\n \"scores\": [";
    // Scores, ships and missiles are read from index 1, so that slot 0 is never written and the
    // first JSON element is player 1.
    j += std::to_string(static_cast<long long>(game.scores[1]));
    j += ", ";
    j += std::to_string(static_cast<long long>(game.scores[2]));
    j += "],\n \"ships\": [";
    for (int p = 1; p <= 2; ++p) {
        const Ship& s = game.ships[p];
        object(j, p == 1,
               {{"heading", s.heading},
                {"y", s.y},
                {"x", s.x},
                {"missileLive", s.missileLive},
                {"turn", s.turn},
                {"tinted", s.tinted}});
    }
    j += "],\n \"missiles\": [";
    for (int p = 1; p <= 2; ++p) {
        const Missile& m = game.missiles[p];
        object(j, p == 1,
               {{"heading", m.heading},
                {"y", m.y},
                {"x", m.x},
                {"speed", m.speed},
                {"homing", m.homing}});
    }
    j += "],\n \"items\": [";
    // Three items, against two of everything else, again counted from 1.
    for (int k = 1; k <= 3; ++k) {
        const BonusItem& b = game.items[k];
        object(j, k == 1, {{"x", b.x}, {"y", b.y}, {"active", b.active}});
    }
    j += "],\n \"prevShipPose\": [";
    for (int p = 1; p <= 2; ++p) {
        const ShipPose& s = game.prevShipPose[p];
        object(j, p == 1, {{"heading", s.heading}, {"x", s.x}, {"y", s.y}});
    }
    j += "],\n \"prevMissilePose\": [";
    for (int p = 1; p <= 2; ++p) {
        const MissilePose& m = game.prevMissilePose[p];
        object(j, p == 1, {{"heading", m.heading}, {"y", m.y}, {"x", m.x}});
    }
    // The key is text from the game, so it is escaped: a quote or control character in it cannot
    // break the JSON.
    j += "],\n \"polledKey\": " + jsonString(game.polledKey) + "}\n";
    return j;
}

}  // namespace rymd
