#include "pilot/Level.h"

namespace rymd {

std::optional<Level> levelNamed(std::string_view name) {
    if (name == "easy") return Level::easy;
    if (name == "normal") return Level::normal;
    if (name == "hard") return Level::hard;
    return std::nullopt;
}

const char* nameOf(Level level) {
    switch (level) {
        case Level::easy:
            return "easy";
        case Level::normal:
            return "normal";
        default:
            return "hard";
    }
}

Skill skillOf(Level level) {
    switch (level) {
        case Level::easy:
            // A beginner: looks up now and then, fires when the shot looks about right and
            // never gets out of the way.
            return {.thinkEvery = 6,
                    .thinkJitter = 6,
                    .planEvery = 12,
                    .noticeAfter = 30,
                    .dodges = false,
                    .trustsShield = false,
                    .aimSlack = 18,
                    .aimAhead = 20,
                    .aimStep = 5,
                    .shotFrames = 30,
                    .boxReach = 150};
        case Level::normal:
            return {.thinkEvery = 2,
                    .thinkJitter = 2,
                    .planEvery = 6,
                    .noticeAfter = 10,
                    .dodges = true,
                    .trustsShield = false,
                    .aimSlack = 0,
                    .aimAhead = 30,
                    .aimStep = 5,
                    .shotFrames = 36,
                    .boxReach = 300};
        default:
            return {.thinkEvery = 1,
                    .thinkJitter = 0,
                    .planEvery = 3,
                    .noticeAfter = 3,
                    .dodges = true,
                    .trustsShield = true,
                    .aimSlack = 0,
                    .aimAhead = 45,
                    .aimStep = 3,
                    .shotFrames = 45,
                    .boxReach = 800};
    }
}

}  // namespace rymd
