#include "sound/SoundEffects.h"

namespace rymd {
namespace {

struct Row {
    Cue cue;
    int which;  // 0: every `which` without a row of its own
    Effect effect;
};

// The whole sound of the game. Square waves and noise, short and bright, as an arcade cabinet
// of the early eighties would make them; every figure is meant to be tuned by ear.
//   wave, duty, start Hz, end Hz, length ms, attack ms, peak, delay ms, notes, count, per
//   which, takes over
constexpr Row table[] = {
    // A thin falling zap; player 2's a fourth higher, so each hears their own.
    {Cue::missileLaunched, 1, {Wave::square, 1, 1800, 260, 150, 2, 9000}},
    {Cue::missileLaunched, 2, {Wave::square, 1, 2400, 350, 150, 2, 9000}},
    // A soft low blip as the missile is gone and the key fires again.
    {Cue::missileLeft, 1, {Wave::square, 4, 330, 160, 70, 2, 4500}},
    {Cue::missileLeft, 2, {Wave::square, 4, 440, 220, 70, 2, 4500}},
    // Appearing: two rising notes, a chord of its own for each colour.
    {Cue::boxAppeared, 1, {Wave::square, 2, 660, 660, 180, 2, 6000, 0, {0, 7}, 2}},
    {Cue::boxAppeared, 2, {Wave::square, 2, 784, 784, 180, 2, 6000, 0, {0, 4}, 2}},
    {Cue::boxAppeared, 3, {Wave::square, 2, 523, 523, 180, 2, 6000, 0, {0, 12}, 2}},
    // Collected: red speeds up, green climbs an arpeggio, blue shimmers into its shield.
    {Cue::boxPicked, 1, {Wave::square, 4, 400, 1700, 160, 2, 9000}},
    {Cue::boxPicked, 2, {Wave::square, 4, 523, 523, 240, 2, 9000, 0, {0, 4, 7, 12}, 4}},
    {Cue::boxPicked, 3, {Wave::square, 2, 880, 880, 240, 2, 9000, 0, {12, 0, 12, 0}, 4}},
    // A hard ring off the shield instead of the bang.
    {Cue::shieldAbsorbed, 0, {Wave::square, 1, 1500, 1150, 260, 1, 11000}},
    // The bang: noise from a crack down to a rumble, the loudest thing in the game.
    {Cue::explosion, 0, {Wave::noise, 4, 6000, 180, 1000, 3, 24000}},
    // The box's two-note chime, after the bang has had its moment.
    {Cue::messageBox, 0, {Wave::square, 4, 523, 523, 260, 3, 6000, 350, {0, 5}, 2}},
    // The winner's fanfare, once the bang and the chime are past.
    {Cue::winner, 0, {Wave::square, 2, 523, 523, 900, 4, 10000, 650, {0, 4, 7, 12}, 4}},
    // Each pass of the curtain ticks a semitone higher than the last; a tick cuts the one
    // before it short, so the climb stays a climb at any pace.
    {Cue::titlePass, 0, {Wave::square, 4, 1760, 1760, 28, 1, 3500, 0, {}, 1, -1, true}},
};

// 2^(k/12) in 16 fractional bits, for k from 0 to 11.
constexpr int semitoneRatio[12] = {65536, 69433, 73562,  77936,  82570,  87480,
                                   92682, 98193, 104032, 110218, 116772, 123715};

}  // namespace

const Effect& effectOf(SoundCue cue) {
    const Row* fallback = nullptr;
    for (const Row& row : table) {
        if (row.cue != cue.what) continue;
        if (row.which == cue.which) return row.effect;
        if (row.which == 0) fallback = &row;
    }
    if (fallback) return fallback->effect;
    // A `which` the table does not know sounds as the first row of its cue.
    for (const Row& row : table) {
        if (row.cue == cue.what) return row.effect;
    }
    return table[0].effect;
}

int shiftedHz(int hz, int semitones) {
    int octaves = semitones >= 0 ? semitones / 12 : -((-semitones + 11) / 12);
    const int step = semitones - 12 * octaves;
    std::int64_t shifted = static_cast<std::int64_t>(hz) * semitoneRatio[step] >> 16;
    for (; octaves > 0; --octaves) shifted *= 2;
    for (; octaves < 0; ++octaves) shifted /= 2;
    return static_cast<int>(shifted);
}

}  // namespace rymd
