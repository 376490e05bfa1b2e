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

// For the record, not a goal: the reveal's sixteen 8-byte row stores a cell and nothing else,
// in the reveal's order and colours. No way of painting cell by cell is faster than this.
void revealStoresAlone(benchmark::State& state) {
    std::vector<std::uint8_t> pixels(Framebuffer::width * Framebuffer::height);
    const TitlePicture picture = titlePicture();
    for (auto _ : state) {
        for (int r = revealPasses; r >= 1; --r) {
            for (int y = 1; y <= r; ++y) {
                for (int x = 4; x <= 58; ++x) {
                    std::uint8_t* out = pixels.data() +
                                        (y - 1) * Screen::cellHeight * Framebuffer::width +
                                        (x - 1) * Screen::cellWidth;
                    const std::uint64_t ink =
                        static_cast<std::uint64_t>(picture[r][x]) * 0x0101010101010101ULL;
                    for (int row = 0; row < Screen::cellHeight; ++row) {
                        std::memcpy(out + row * Framebuffer::width, &ink, sizeof ink);
                    }
                }
            }
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(revealStoresAlone);

}  // namespace
}  // namespace rymd::bench
