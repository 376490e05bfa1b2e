// The title's full reveal, every pass of the curtain (55 columns by 1 + 2 + ... + 22 = 253
// rows of cells, each a moveCursor, a setTextColour and a printLine of a full block), against
// setting the same number of pixels with one memset.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "screen/Random.h"
#include "screen/Screen.h"
#include "screen/TitlePicture.h"

namespace rymd::bench {
namespace {

constexpr int revealPasses = 22;
constexpr std::size_t revealCells = 55 * 253;

// No key until the curtain has risen all the way, then the space bar: showTitle draws every
// pass and returns right after the last one.
class CurtainPlatform final : public Platform {
  public:
    void rewind() { passes_ = 0; }
    std::optional<char> pollKey() override {
        if (passes_ >= revealPasses) return ' ';
        return std::nullopt;
    }
    double secondsSinceMidnight() override { return 43200; }
    void showFrame(const Framebuffer&) override { ++passes_; }
    void waitTick(const Framebuffer&) override {}

  private:
    int passes_ = 0;
};

void titleReveal(benchmark::State& state) {
    CurtainPlatform platform;
    MixingRandom random;
    Screen screen(platform, random);
    for (auto _ : state) {
        platform.rewind();
        showTitle(screen);
        benchmark::DoNotOptimize(screen.framebuffer().pixels.data());
    }
    state.counters["cells"] = static_cast<double>(revealCells);
}
BENCHMARK(titleReveal);

void setRevealPixels(benchmark::State& state) {
    const std::size_t bytes = revealCells * Screen::cellWidth * Screen::cellHeight;
    std::vector<std::uint8_t> pixels(bytes);
    for (auto _ : state) {
        std::memset(pixels.data(), 4, bytes);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(setRevealPixels);

}  // namespace
}  // namespace rymd::bench
