// Headless play of the recorded duel, 2,000 frames a run, with and without recording it: a
// recording only appends a line a key and flushes once a second of ticks, so its cost a frame
// should not be seen beside the game's. And reading a ten-megabyte recording, far longer than
// any game, from a stream as a file is read: it should take a small part of a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "BenchKeys.h"
#include "platform/common/RecordingFile.h"
#include "platform/headless/HeadlessRun.h"

namespace rymd::bench {
namespace {

constexpr std::int64_t duelFrames = 2000;

HeadlessLimits duelLimits() {
    HeadlessLimits limits;
    limits.frames = duelFrames;
    return limits;
}

void headlessDuel(benchmark::State& state) {
    const KeyScript keys = duelKeys();
    for (auto _ : state) {
        const HeadlessOutcome outcome = playHeadless(keys, duelLimits());
        benchmark::DoNotOptimize(outcome.summary.frames);
    }
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(duelFrames) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(headlessDuel)->Unit(benchmark::kMillisecond);

void headlessDuelRecorded(benchmark::State& state) {
    const KeyScript keys = duelKeys();
    std::string folder = (std::filesystem::temp_directory_path() / "rymd-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/duel.rec";
    for (auto _ : state) {
        // Opening and finishing (a sync and a rename) happen once a game, not once a frame.
        state.PauseTiming();
        auto opened = RecordingFile::open(path, defaultClock, defaultFps);
        auto* recording = std::get_if<RecordingFile>(&opened);
        if (!recording) {
            state.SkipWithError("cannot write the recording");
            break;
        }
        state.ResumeTiming();
        HeadlessHooks hooks;
        hooks.keyJoined = [&](std::int64_t tick, char key) { recording->keyJoined(tick, key); };
        hooks.tickEnded = [&](std::int64_t tick, const Framebuffer&) {
            recording->tickEnded(tick);
        };
        const HeadlessOutcome outcome = playHeadless(keys, duelLimits(), std::move(hooks));
        state.PauseTiming();
        benchmark::DoNotOptimize(recording->finish(firstTickNotPlayed(outcome.summary)));
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(duelFrames) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(headlessDuelRecorded)->Unit(benchmark::kMillisecond);

// The duel's keys again and again, each lap later than the last, to ten megabytes.
std::string tenMegabyteRecording() {
    const KeyScript keys = duelKeys();
    std::string text = recordingHeader(defaultClock, defaultFps);
    std::int64_t lap = 0;
    while (text.size() < 10'000'000) {
        for (const ScriptKey& k : keys) text += recordingKeyLine(lap + k.tick, k.key);
        lap += keys.back().tick + 1;
    }
    return text + recordingEndLine(lap);
}

void readTenMegabyteRecording(benchmark::State& state) {
    const std::string text = tenMegabyteRecording();
    for (auto _ : state) {
        std::istringstream in(text);
        const auto parsed = parseRecording(in);
        if (!std::holds_alternative<Recording>(parsed)) {
            state.SkipWithError(std::get<ScriptError>(parsed).message.c_str());
            break;
        }
        benchmark::DoNotOptimize(std::get<Recording>(parsed).keys.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(readTenMegabyteRecording)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rymd::bench
