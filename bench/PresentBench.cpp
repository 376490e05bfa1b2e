// Presenting: the indexed picture expanded to 32-bit pixels through the palette, against a
// plain copy of the 1.2 MB that expansion produces.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/PictureExpand.h"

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

}  // namespace
}  // namespace rymd::bench
