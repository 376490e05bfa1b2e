#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "sound/CueQueue.h"

namespace rymd {
namespace {

TEST(CueQueue, KeepsOrderAndDropsOnlyWhenFull) {
    CueQueue queue;
    for (int round = 0; round < 3; ++round) {  // the slots wrap round between rounds
        for (std::size_t i = 0; i < CueQueue::capacity; ++i) {
            EXPECT_TRUE(queue.push({Cue::titlePass, static_cast<int>(i)}));
        }
        EXPECT_FALSE(queue.push({Cue::explosion, 1}));
        for (std::size_t i = 0; i < CueQueue::capacity; ++i) {
            const auto cue = queue.pop();
            ASSERT_TRUE(cue);
            EXPECT_EQ(*cue, (SoundCue{Cue::titlePass, static_cast<int>(i)}));
        }
        EXPECT_FALSE(queue.pop());
    }
}

// The game's thread and the sound's at once, as in the window: every cue arrives once, in
// the order sent.
TEST(CueQueue, CarriesEveryCueBetweenTwoThreadsInOrder) {
    CueQueue queue;
    constexpr int count = 200000;
    std::thread game([&queue] {
        for (int i = 0; i < count; ++i) {
            while (!queue.push({Cue::missileLaunched, i})) std::this_thread::yield();
        }
    });
    std::vector<int> heard;
    heard.reserve(count);
    while (static_cast<int>(heard.size()) < count) {
        if (const auto cue = queue.pop()) {
            heard.push_back(cue->which);
        } else {
            std::this_thread::yield();
        }
    }
    game.join();
    for (int i = 0; i < count; ++i) ASSERT_EQ(heard[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(queue.pop());
}

}  // namespace
}  // namespace rymd
