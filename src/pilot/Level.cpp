/*
 * Turns a level's name into a strength from 0 to 1, and a strength into the numbers the pilot
 * flies by. A name is parsed to a level, the level is placed on the scale, and two neighbouring
 * anchors are blended into a Skill. An adaptive pilot shifts its own strength after a point and
 * asks for a new Skill. Nothing here keeps state, so equal strengths give equal skills.
 */
#include "pilot/Level.h"

#include <algorithm>
#include <cmath>

namespace rymd {
namespace {

// The three levels as points on one scale; a strength between two is flown in between.
struct Anchor {
    // The anchors fill these by position, so a reordering must be matched in all three. Keep
    // aimStep at 1 or more, as makePlan advances its loop by it, and seeLate below the 32 glimpses
    // the pilot keeps.
    float seeLate, thinkEvery, thinkJitter, planEvery, noticeAfter, noticeJitter, dodgeOdds,
        aimSlack, aimError, lead, aimAhead, aimStep, shotFrames, boxReach, straightWithin,
        openingDelay, keyGap;
};

// A beginner: looks up now and then, misjudges its aim, fires at what looks about right,
// gets out of the way of a missile now and then, and drifts rather than turning at every
// trifle.
constexpr Anchor easyAnchor{24, 10, 8, 16, 30, 20, 0.1f, 16, 15, 0.0f, 10, 5, 24, 120, 16, 60, 6};
constexpr Anchor normalAnchor{2, 2, 2, 3, 6, 6, 0.95f, 0, 0, 1.0f, 45, 3, 36, 300, 6, 40, 4};
constexpr Anchor hardAnchor{0, 1, 1, 2, 0, 1, 1.0f, 0, 0, 1.0f, 60, 2, 40, 800, 4, 40, 3};

float between(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

std::optional<Level> levelNamed(std::string_view name) {
    if (name == "easy") return Level::easy;
    if (name == "normal") return Level::normal;
    if (name == "hard") return Level::hard;
    if (name == "auto") return Level::adaptive;
    return std::nullopt;
}

const char* nameOf(Level level) {
    switch (level) {
        case Level::easy:
            return "easy";
        case Level::normal:
            return "normal";
        case Level::hard:
            return "hard";
        default:
            return "auto";
    }
}

float strengthOf(Level level) {
    switch (level) {
        case Level::easy:
            return 0.0f;
        case Level::hard:
            return 1.0f;
        // Normal and adaptive share the middle.
        default:
            return 0.5f;
    }
}

// The bounds lie halfway between the fixed strengths; exactly 0.25 is already normal. It never
// answers adaptive.
Level levelNear(float strength) {
    if (strength < 0.25f) return Level::easy;
    if (strength < 0.75f) return Level::normal;
    return Level::hard;
}

Skill skillAt(float strength) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    const Anchor& from = s < 0.5f ? easyAnchor : normalAnchor;
    const Anchor& to = s < 0.5f ? normalAnchor : hardAnchor;
    // Each half of the scale is stretched to 0 to 1: strength 0.25 gives t = 0.5, so noticeAfter
    // is 18, midway between 30 and 6.
    const float t = s < 0.5f ? s * 2 : (s - 0.5f) * 2;
    auto at = [&](float Anchor::*field) {
        return static_cast<int>(std::lround(between(from.*field, to.*field, t)));
    };
    // trustsShield cannot be blended, so it switches on at 0.8.
    return {.seeLate = at(&Anchor::seeLate),
            .thinkEvery = at(&Anchor::thinkEvery),
            .thinkJitter = at(&Anchor::thinkJitter),
            .planEvery = at(&Anchor::planEvery),
            .noticeAfter = at(&Anchor::noticeAfter),
            .noticeJitter = at(&Anchor::noticeJitter),
            .dodgeOdds = between(from.dodgeOdds, to.dodgeOdds, t),
            .trustsShield = s >= 0.8f,
            .aimSlack = at(&Anchor::aimSlack),
            .aimError = at(&Anchor::aimError),
            .lead = between(from.lead, to.lead, t),
            .aimAhead = at(&Anchor::aimAhead),
            .aimStep = at(&Anchor::aimStep),
            .shotFrames = at(&Anchor::shotFrames),
            .boxReach = at(&Anchor::boxReach),
            .straightWithin = at(&Anchor::straightWithin),
            .openingDelay = at(&Anchor::openingDelay),
            .keyGap = at(&Anchor::keyGap)};
}

}  // namespace rymd
