#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameLoop.h"
#include "state/GameState.h"
#include "machine/Platform.h"
#include "platform/common/TickClock.h"
#include "screen/Random.h"
#include "screen/Screen.h"

namespace rymd::test {

// Thrown when the game waits for a key that no test will ever type.
struct WaitingForever {};

// Keys typed by the test, ticks counted, nothing shown.
class ScriptedPlatform final : public Platform {
  public:
    std::deque<char> keys;
    double clock = 43200;
    int ticks = 0;
    int framesBegun = 0;
    int waits = 0;
    // Keys that join the queue when the given tick begins, as a player would type them.
    std::vector<std::pair<int, char>> later;
    // Called at every wait for the space bar, with the picture as the player sees it then.
    std::function<void(const Framebuffer&)> onWait;
    // Every sound the game cued, with the tick it was cued in.
    std::vector<std::pair<int, SoundCue>> cues;

    void type(std::string_view text) { keys.insert(keys.end(), text.begin(), text.end()); }

    std::optional<char> pollKey() override {
        if (keys.empty()) return std::nullopt;
        const char key = keys.front();
        keys.pop_front();
        return key;
    }
    double secondsSinceMidnight() override { return clockAt(clock, defaultFps, ticks); }
    void beginFrame() override { ++framesBegun; }
    void cue(SoundCue cue) override { cues.push_back({ticks, cue}); }
    void showFrame(const Framebuffer&) override { endTick(); }
    void waitTick(const Framebuffer& picture) override {
        ++waits;
        if (onWait) onWait(picture);
        if (keys.empty() && later.empty()) throw WaitingForever{};
        endTick();
    }

  private:
    void endTick() {
        ++ticks;
        while (!later.empty() && later.front().first <= ticks) {
            keys.push_back(later.front().second);
            later.erase(later.begin());
        }
    }
};

// Chance under the test's control: the values it queues, then a value that fires no event.
class ScriptedRandom final : public RandomSource {
  public:
    std::deque<float> values;
    std::vector<double> seeds;
    int draws = 0;
    float fallback = 0.5f;

    void reseed(double seed) override { seeds.push_back(seed); }
    float next() override {
        ++draws;
        if (values.empty()) return fallback;
        const float v = values.front();
        values.pop_front();
        return v;
    }
};

// A game as prepareGame leaves it: shapes set, the first bout started, the title skipped.
struct TestGame {
    ScriptedPlatform platform;
    ScriptedRandom random;
    Screen screen{platform, random};
    GameState game;

    TestGame() {
        screen.openScreen();
        prepareGame(game, screen);
    }

    const Framebuffer& picture() const { return screen.framebuffer(); }
};

// A random value that makes floorOf(value * odds) come out as `hit`.
inline float drawGiving(int hit, int odds) {
    return (static_cast<float>(hit) + 0.5f) / static_cast<float>(odds);
}

}  // namespace rymd::test
