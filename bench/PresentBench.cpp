// Presenting: the indexed picture expanded to 32-bit pixels through the palette, against a
// plain copy of the 1.2 MB that expansion produces; and finding the tiles a frame changed.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/common/PictureExpand.h"
#include "platform/sdl/ChangedTiles.h"

namespace rymd::bench {
namespace {

constexpr std::size_t pixelCount = Framebuffer::width * Framebuffer::height;

std::unique_ptr<Framebuffer> busyPicture() {
    auto fb = std::make_unique<Framebuffer>();
    for (std::size_t i = 0; i < pixelCount; ++i)
        fb->pixels[i] = static_cast<std::uint8_t>(i * 7 / 5 + i / 640);
    return fb;
}

void expandPicture(benchmark::State& state) {
    const auto picture = busyPicture();
    std::vector<std::uint32_t> out(pixelCount);
    for (auto _ : state) {
        expandToXrgb(*picture, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixelCount * 4));
}
BENCHMARK(expandPicture);

// The plain table walk, for the record and as the check of the fast one.
void expandPicturePortably(benchmark::State& state) {
    const auto picture = busyPicture();
    std::vector<std::uint32_t> out(pixelCount), expected(pixelCount);
    expandToXrgb(*picture, expected.data());
    for (auto _ : state) {
        expandToXrgbPortable(picture->pixels.data(), out.data(), pixelCount);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != expected) state.SkipWithError("the two expansions differ");
}
BENCHMARK(expandPicturePortably);

void copyExpandedPicture(benchmark::State& state) {
    std::vector<std::uint32_t> from(pixelCount, 0x00AA5500), to(pixelCount);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixelCount * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixelCount * 4));
}
BENCHMARK(copyExpandedPicture);

// Two frames of play: a busy picture and the same with a dozen small patches changed, as
// ships, missiles and a score change them.
std::pair<std::unique_ptr<Framebuffer>, std::unique_ptr<Framebuffer>> framesOfPlay() {
    auto before = busyPicture();
    auto after = std::make_unique<Framebuffer>(*before);
    for (int patch = 0; patch < 12; ++patch) {
        const int left = (patch * 149) % 600, top = (patch * 97) % 450;
        for (int y = top; y < top + 20; ++y)
            for (int x = left; x < left + 20; ++x) after->pixels[y * 640 + x] ^= 9;
    }
    return {std::move(before), std::move(after)};
}

// What a window does once a tick: the new picture compared with the one shown, the changed
// tiles found and taken over. Goal: a small part of a 60 fps frame (16.7 ms).
void findChangedTilesOfPlay(benchmark::State& state) {
    const auto [before, after] = framesOfPlay();
    ShownPicture shown;
    std::size_t runs = 0;
    for (auto _ : state) {
        shown.take(*before);
        runs = shown.take(*after).size();
        benchmark::DoNotOptimize(runs);
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2));
}
BENCHMARK(findChangedTilesOfPlay);

// The baseline: two plain compares of the whole picture with an equal one, which read all of
// it as a wait's did to tell only whether to draw everything.
void comparePicturesWhole(benchmark::State& state) {
    const auto picture = busyPicture();
    const auto same = std::make_unique<Framebuffer>(*picture);
    for (auto _ : state) {
        for (int twice = 0; twice < 2; ++twice) {
            int differ = std::memcmp(picture->pixels.data(), same->pixels.data(), pixelCount);
            benchmark::DoNotOptimize(differ);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(comparePicturesWhole);
}  // namespace
}  // namespace rymd::bench
