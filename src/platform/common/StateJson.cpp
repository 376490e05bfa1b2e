#include "platform/common/StateJson.h"

#include <cstdio>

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

std::string field(const char* name, long long value) {
    return std::string("\"") + name + "\": " + std::to_string(value);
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
    std::string j = "{\"end\": " + jsonString(runEndText(summary.end)) + ", " +
                    field("frames", summary.frames) + ", " + field("tick", summary.tick) + ",\n";
    j += " \"scores\": [" + std::to_string(static_cast<long long>(game.scores[1])) + ", " +
         std::to_string(static_cast<long long>(game.scores[2])) + "],\n";
    j += " \"ships\": [";
    for (int p = 1; p <= 2; ++p) {
        const Ship& s = game.ships[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", s.heading) + ", " +
             field("y", s.y) + ", " + field("x", s.x) + ", " + field("missileLive", s.missileLive) +
             ", " + field("turn", s.turn) + ", " + field("tinted", s.tinted) + "}";
    }
    j += "],\n \"missiles\": [";
    for (int p = 1; p <= 2; ++p) {
        const Missile& m = game.missiles[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", m.heading) + ", " +
             field("y", m.y) + ", " + field("x", m.x) + ", " + field("speed", m.speed) + ", " +
             field("homing", m.homing) + "}";
    }
    j += "],\n \"items\": [";
    for (int k = 1; k <= 3; ++k) {
        const BonusItem& b = game.items[k];
        j += std::string(k == 1 ? "" : ", ") + "{" + field("x", b.x) + ", " + field("y", b.y) +
             ", " + field("active", b.active) + "}";
    }
    j += "],\n \"prevShipPose\": [";
    for (int p = 1; p <= 2; ++p) {
        const ShipPose& s = game.prevShipPose[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", s.heading) + ", " +
             field("x", s.x) + ", " + field("y", s.y) + "}";
    }
    j += "],\n \"prevMissilePose\": [";
    for (int p = 1; p <= 2; ++p) {
        const MissilePose& m = game.prevMissilePose[p];
        j += std::string(p == 1 ? "" : ", ") + "{" + field("heading", m.heading) + ", " +
             field("y", m.y) + ", " + field("x", m.x) + "}";
    }
    j += "],\n \"polledKey\": " + jsonString(game.polledKey) + "}\n";
    return j;
}

}  // namespace rymd
