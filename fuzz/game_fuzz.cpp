// The whole game, fed one key from the fuzzer's bytes at every poll, for at most a bounded
// number of ticks. After every player step the game's invariants must hold; no input may
// crash it or touch memory it does not own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GameInvariants.h"
#include "game/GameLoop.h"
#include "platform/common/TickClock.h"
#include "screen/Random.h"
#include "game/Renderer.h"
#include "screen/Screen.h"

namespace {

// A run ends at this many ticks, or this many ticks after the input's last key was read, so
// that short inputs play short games and the fuzzer can try many of them.
constexpr std::int64_t tickLimit = 3000;
constexpr std::int64_t ticksAfterLastKey = 120;

// Bytes to keys: most bytes press one of the game's own keys or the space bar, so games get
// somewhere; low bytes press nothing, so waits and the box's key flush can end; the highest
// press a lower-case letter, q among them.
std::optional<char> keyFor(std::uint8_t b) {
    static constexpr char gameKeys[] = {'1', '3', '2', '7', '9', '8', '4', '0', ' ', ' '};
    if (b < 0x60) return std::nullopt;
    if (b < 0xE0) return gameKeys[b % 10];
    return static_cast<char>('a' + (b - 0xE0) % 26);
}

class FuzzPlatform final : public rymd::Platform {
  public:
    FuzzPlatform(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::optional<char> pollKey() override {
        if (next_ >= size_) return std::nullopt;
        if (next_ + 1 == size_) lastKeyTick_ = tick_;
        return keyFor(data_[next_++]);
    }
    double secondsSinceMidnight() override {
        return rymd::clockAt(rymd::defaultClock, rymd::defaultFps, tick_);
    }
    void showFrame(const rymd::Framebuffer&) override { endTick(); }
    void waitTick(const rymd::Framebuffer&) override {
        if (next_ >= size_) throw rymd::RunOver{rymd::RunEnd::waiting};  // no key will end it
        endTick();
    }

  private:
    void endTick() {
        ++tick_;
        if (tick_ >= tickLimit || tick_ >= lastKeyTick_ + ticksAfterLastKey) {
            throw rymd::RunOver{rymd::RunEnd::ticks};
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::int64_t tick_ = 0;
    std::int64_t lastKeyTick_ = size_ == 0 ? 0 : tickLimit;
};

void check(const rymd::GameState& game, const char* when) {
    if (const auto broken = rymd::bench::brokenInvariant(game)) {
        std::fprintf(stderr, "invariant broken %s: %s\n", when, broken->c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzPlatform platform(data, size);
    rymd::MixingRandom random;
    rymd::Screen screen(platform, random);
    auto game = std::make_unique<rymd::GameState>();
    bool started = false;
    try {
        rymd::startUp(*game, screen);
        started = true;
        // playFrame, with a look at the game after each player's step.
        for (;;) {
            screen.beginFrame();
            rymd::renderFrame(*game, screen);
            screen.showFrame();
            rymd::playerStep(*game, screen, 1);
            check(*game, "after player 1's step");
            rymd::playerStep(*game, screen, 2);
            check(*game, "after player 2's step");
        }
    } catch (const rymd::RunOver&) {
    }
    if (started) check(*game, "at the end");
    return 0;
}
