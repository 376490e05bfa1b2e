#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/SoundTrack.h"
#include "sound/Synth.h"
#include "sound/WavFile.h"

namespace rymd {
namespace {

std::vector<std::int16_t> rendered(Synth& synth, std::size_t count) {
    std::vector<std::int16_t> out(count);
    synth.render(out.data(), count);
    return out;
}

int peakOf(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

std::string nameOf(SoundCue cue) {
    static const char* const names[] = {"missileLaunched", "missileLeft",    "boxAppeared",
                                        "boxPicked",       "shieldAbsorbed", "explosion",
                                        "messageBox",      "winner",         "titlePass"};
    return std::string(names[static_cast<int>(cue.what)]) + "/" + std::to_string(cue.which);
}

// Each cue as the game sends it, with what a player must get from it: heard at once or after
// what comes with it, short enough not to smear into the next moment, loud or soft.
struct Expected {
    SoundCue cue;
    int delayAtMostMs;  // 0: it starts with the very next sample
    int lengthAtMostMs;
    int peakAtLeast, peakAtMost;
};
const Expected cues[] = {
    {{Cue::missileLaunched, 1}, 0, 250, 6000, 14000},
    {{Cue::missileLaunched, 2}, 0, 250, 6000, 14000},
    {{Cue::missileLeft, 1}, 0, 150, 2000, 8000},
    {{Cue::missileLeft, 2}, 0, 150, 2000, 8000},
    {{Cue::boxAppeared, 1}, 0, 300, 3000, 10000},
    {{Cue::boxAppeared, 2}, 0, 300, 3000, 10000},
    {{Cue::boxAppeared, 3}, 0, 300, 3000, 10000},
    {{Cue::boxPicked, 1}, 0, 400, 5000, 14000},
    {{Cue::boxPicked, 2}, 0, 400, 5000, 14000},
    {{Cue::boxPicked, 3}, 0, 400, 5000, 14000},
    {{Cue::shieldAbsorbed, 1}, 0, 400, 6000, 16000},
    {{Cue::shieldAbsorbed, 2}, 0, 400, 6000, 16000},
    {{Cue::explosion, 1}, 0, 1500, 16000, 28000},
    {{Cue::explosion, 2}, 0, 1500, 16000, 28000},
    {{Cue::messageBox}, 600, 500, 3000, 10000},
    {{Cue::winner, 1}, 1000, 1500, 6000, 16000},
    {{Cue::winner, 2}, 1000, 1500, 6000, 16000},
    // A pass at 60 ticks a second comes every 17 ms; each cuts the last short.
    {{Cue::titlePass, 22}, 0, 60, 1000, 6000},
    {{Cue::titlePass, 1}, 0, 60, 1000, 6000},
};

// Alone, each effect is exactly as its table row says: silent through its delay, sounding from
// the next sample for its whole length at its peak, dying away, then silent for good.
TEST(Synth, EveryCueSoundsForItsLengthAtItsPeakAndThenIsSilent) {
    for (const Expected& c : cues) {
        SCOPED_TRACE(nameOf(c.cue));
        const Effect& effect = effectOf(c.cue);
        const std::size_t delay = static_cast<std::size_t>(effect.delaySamples());
        const std::size_t length = static_cast<std::size_t>(effect.lengthSamples());
        EXPECT_LE(effect.delayMs, c.delayAtMostMs);
        EXPECT_LE(effect.lengthMs, c.lengthAtMostMs);

        Synth synth;
        synth.start(c.cue);
        const auto samples = rendered(synth, delay + length + sampleRate);
        EXPECT_EQ(peakOf(std::vector<std::int16_t>(samples.begin(), samples.begin() + delay)), 0);
        EXPECT_NE(samples[delay], 0);
        const int peak = peakOf(samples);
        EXPECT_EQ(peak, effect.peak);
        EXPECT_GE(peak, c.peakAtLeast);
        EXPECT_LE(peak, c.peakAtMost);
        std::size_t last = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (samples[i] != 0) last = i;
        }
        EXPECT_LT(last, delay + length);
        EXPECT_GE(last, delay + length * 97 / 100);  // it dies away at the end, not before
        EXPECT_FALSE(synth.sounding());
    }
}

// What tells one player's sound from the other's, and one box from another.
TEST(Synth, EachPlayerAndEachColourSoundsItsOwn) {
    const std::vector<std::vector<SoundCue>> groups = {
        {{Cue::missileLaunched, 1}, {Cue::missileLaunched, 2}},
        {{Cue::missileLeft, 1}, {Cue::missileLeft, 2}},
        {{Cue::boxAppeared, 1}, {Cue::boxAppeared, 2}, {Cue::boxAppeared, 3}},
        {{Cue::boxPicked, 1}, {Cue::boxPicked, 2}, {Cue::boxPicked, 3}},
        {{Cue::titlePass, 22}, {Cue::titlePass, 21}, {Cue::titlePass, 1}},
    };
    for (const auto& group : groups) {
        std::vector<std::vector<std::int16_t>> sounds;
        for (const SoundCue& cue : group) {
            Synth synth;
            synth.start(cue);
            sounds.push_back(rendered(synth, sampleRate / 4));
        }
        for (std::size_t a = 0; a < sounds.size(); ++a) {
            for (std::size_t b = a + 1; b < sounds.size(); ++b) {
                EXPECT_NE(sounds[a], sounds[b]) << nameOf(group[a]) << " and " << nameOf(group[b]);
            }
        }
    }
}

// The worst pile-up the game can make and more: every cue at once, twice over, with more cues
// than voices. The limiter keeps every sample under the ceiling, and the mix comes back up.
TEST(Synth, OverlappingEffectsNeverClip) {
    Synth synth;
    for (int round = 0; round < 2; ++round) {
        for (const Expected& c : cues) synth.start(c.cue);
    }
    const auto samples = rendered(synth, 3 * sampleRate);
    EXPECT_LE(peakOf(samples), Synth::ceiling);
    EXPECT_GT(peakOf(samples), Synth::ceiling * 9 / 10);  // turned down, not off
    EXPECT_FALSE(synth.sounding());

    // Once the pile-up is past, a lone effect is as loud as it is alone.
    synth.start({Cue::explosion, 1});
    EXPECT_EQ(peakOf(rendered(synth, sampleRate / 2)), effectOf({Cue::explosion, 1}).peak);
}

TEST(Synth, VolumeScalesTheMixAndSilenceStopsIt) {
    const int full = effectOf({Cue::explosion, 1}).peak;
    const struct {
        int volume, peak;
    } cases[] = {{100, full}, {50, full / 2}, {0, 0}, {250, full}, {-5, 0}};
    for (const auto& c : cases) {
        Synth synth;
        synth.setVolume(c.volume);
        synth.start({Cue::explosion, 1});
        EXPECT_EQ(peakOf(rendered(synth, sampleRate)), c.peak) << c.volume;
    }
    Synth synth;
    synth.start({Cue::explosion, 1});
    synth.silence();
    EXPECT_EQ(peakOf(rendered(synth, 100)), 0);
    EXPECT_FALSE(synth.sounding());
}

// A pass of the title takes over the voice of the pass before, so a fast curtain is a climb of
// blips and not a chord of all of them.
TEST(Synth, ATitlePassCutsThePassBeforeShort) {
    Synth both;
    both.start({Cue::titlePass, 22});
    rendered(both, 300);
    both.start({Cue::titlePass, 21});
    Synth alone;
    alone.start({Cue::titlePass, 21});
    EXPECT_EQ(rendered(both, 2000), rendered(alone, 2000));
}

// Sound on the ticks' clock: a cue in tick T starts at sample T x 48000 / fps, whatever the
// pace, fractions of a sample dropped.
TEST(SoundTrack, ACueInTickTStartsAtItsSample) {
    const struct {
        int fps;
        std::int64_t tick, sample;
    } cases[] = {{60, 0, 0},    {60, 1, 800},   {60, 90, 72000}, {70, 3, 2057},
                 {70, 7, 4800}, {144, 5, 1666}, {10, 2, 9600},   {240, 1, 200}};
    for (const auto& c : cases) {
        SoundTrack track(c.fps);
        track.cue(c.tick, {Cue::missileLaunched, 1});
        const auto samples = track.finish(c.tick + 1);
        const auto first =
            std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
        EXPECT_EQ(first - samples.begin(), c.sample) << c.fps << " fps, tick " << c.tick;
    }
}

// A track runs to the start of the first tick not played, and on until its last sound is out.
TEST(SoundTrack, RunsToTheEndOfTheRunAndThroughTheLastSound) {
    const std::int64_t launch = effectOf({Cue::missileLaunched, 1}).lengthSamples();
    const struct {
        const char* what;
        std::vector<std::int64_t> cueTicks;
        std::int64_t endTick;
        std::int64_t samples;
    } cases[] = {
        {"silence", {}, 60, 48000},
        {"a sound long over", {1}, 60, 48000},
        {"a sound in the last tick", {59}, 60, 59 * 800 + launch},
        {"nothing played", {}, 0, 0},
    };
    for (const auto& c : cases) {
        SoundTrack track(60);
        for (const std::int64_t tick : c.cueTicks) track.cue(tick, {Cue::missileLaunched, 1});
        const auto samples = track.finish(c.endTick);
        EXPECT_EQ(static_cast<std::int64_t>(samples.size()), c.samples) << c.what;
        EXPECT_FALSE(track.cut());
    }
}

TEST(SoundTrack, SameCuesSameSamples) {
    const auto play = [] {
        SoundTrack track(60);
        for (int tick = 0; tick < 40; tick += 3)
            track.cue(tick, {Cue(tick % cueKinds), tick % 3 + 1});
        return track.finish(50);
    };
    EXPECT_EQ(play(), play());
}

// What a track hands on, as it hands it on.
struct Heard final : SampleSink {
    void sound(const std::int16_t* samples, std::size_t count) override {
        all.insert(all.end(), samples, samples + count);
        biggest = std::max(biggest, count);
    }
    void silence(std::int64_t count) override {
        silences += count;
        all.resize(all.size() + static_cast<std::size_t>(std::min<std::int64_t>(count, keepUpTo)));
    }
    std::vector<std::int16_t> all;
    std::size_t biggest = 0;
    std::int64_t silences = 0;
    std::int64_t keepUpTo = std::int64_t{1} << 40;
};

// The track counts silence rather than rendering it once the synthesizer has settled, and
// renders in blocks: the samples must be those of one plain render all the same, through
// voices stolen when all are busy, a limiter turned down hard, and gaps either side of the
// point where the synthesizer is at rest.
TEST(SoundTrack, BlocksAndCountedSilenceGiveTheSamplesOfOnePlainRender) {
    struct Cued {
        std::int64_t tick;
        SoundCue cue;
    };
    std::vector<Cued> cues;
    for (int i = 0; i < 12; ++i) cues.push_back({0, {Cue::explosion, i % 3 + 1}});  // 12 > 8 voices
    cues.push_back({1, {Cue::winner, 1}});
    for (const std::int64_t gap : {81, 82, 83, 200, 1, 4000}) {  // 81 to 83: about 65,536 samples
        const std::int64_t at = cues.back().tick + gap;
        for (int i = 0; i < 9; ++i) cues.push_back({at, {Cue(i % cueKinds), i + 1}});
    }
    const std::int64_t end = cues.back().tick + 500;

    Synth plain;
    std::vector<std::int16_t> expected;
    const auto renderTo = [&](std::int64_t sample) {
        const std::size_t have = expected.size();
        expected.resize(static_cast<std::size_t>(sample));
        plain.render(expected.data() + have, expected.size() - have);
    };
    for (const Cued& c : cues) {
        renderTo(SoundTrack::sampleOfTick(c.tick, 60));
        plain.start(c.cue);
    }
    renderTo(SoundTrack::sampleOfTick(end, 60));
    renderTo(static_cast<std::int64_t>(expected.size()) + plain.samplesLeft());

    Heard heard;
    SoundTrack streamed(60, heard);
    SoundTrack kept(60);
    for (const Cued& c : cues) {
        streamed.cue(c.tick, c.cue);
        kept.cue(c.tick, c.cue);
    }
    EXPECT_TRUE(streamed.finish(end).empty()) << "the samples went to the sink";
    EXPECT_EQ(heard.all, expected);
    EXPECT_EQ(kept.finish(end), expected);
    EXPECT_GT(heard.silences, 0) << "no silence was counted, so none was tested";
    EXPECT_LE(heard.biggest, 4096u) << "the track held more than a block of samples";
    EXPECT_EQ(streamed.length(), static_cast<std::int64_t>(expected.size()));
}

// A run that waits for hours is mostly silence: it is counted, never held or rendered.
TEST(SoundTrack, AnHourOfWaitingIsACountNotSamples) {
    Heard heard;
    heard.keepUpTo = 0;
    SoundTrack track(60, heard);
    track.cue(10, {Cue::titlePass, 3});
    track.cue(216'000, {Cue::messageBox, 1});  // an hour later
    track.finish(216'100);
    EXPECT_LT(heard.all.size(), 200'000u);
    EXPECT_EQ(track.length(), static_cast<std::int64_t>(heard.all.size()) + heard.silences);
    EXPECT_GE(track.length(), SoundTrack::sampleOfTick(216'100, 60));
}

// Past the limit nothing more is made or handed on, the silence that led there included.
TEST(SoundTrack, ARunTooLongForAWavFileIsCutAndSaysSo) {
    const struct {
        const char* what;
        std::int64_t cueTick, endTick;
    } cases[] = {
        {"a sound past the limit", 3, 4},
        {"a wait past the limit", 0, 1'000'000'000},
    };
    for (const auto& c : cases) {
        Heard heard;
        SoundTrack track(10, heard, 20000);
        track.cue(c.cueTick, {Cue::explosion, 1});
        track.finish(c.endTick);
        EXPECT_TRUE(track.cut()) << c.what;
        EXPECT_LE(heard.all.size(), 20000u) << c.what;
    }
    Heard heard;
    SoundTrack within(10, heard, 20000);
    within.finish(4);
    EXPECT_FALSE(within.cut());
    EXPECT_EQ(heard.all.size(), 19200u);
}

TEST(WavFile, IsSixteenBitMonoPcmLittleEndian) {
    const std::string wav = wavBytes({0, 1, -1, 0x1234, -32768}, sampleRate);
    ASSERT_EQ(wav.size(), 44u + 10u);
    const auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(wav[at + i]);
        return v;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(4), 36u + 10u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u32(20), 1u | 1u << 16);  // PCM, one channel
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(28), 96000u);
    EXPECT_EQ(u32(32), 2u | 16u << 16);  // two bytes a sample, 16 bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32(40), 10u);
    EXPECT_EQ(wav.substr(44), std::string("\x00\x00\x01\x00\xff\xff\x34\x12\x00\x80", 10));
}

}  // namespace
}  // namespace rymd
