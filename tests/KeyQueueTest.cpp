/*
 * Checks a first-in, first-out queue of at most sixteen characters, where push tells whether the
 * key was taken and pop gives nothing once it is empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/common/KeyQueue.h"

namespace rymd {
namespace {

std::string drain(KeyQueue& queue) {
    std::string keys;
    while (const auto key = queue.pop()) keys += *key;
    return keys;
}

TEST(KeyQueue, HoldsSixteenKeysAndDropsTheRest) {
    KeyQueue queue;
    const std::string typed = "1234567890qwertyuiop";
    std::string accepted;
    for (char key : typed) {
        if (queue.push(key)) accepted += key;
    }
    EXPECT_EQ(accepted, typed.substr(0, 16));
    EXPECT_EQ(queue.size(), 16u);
    EXPECT_EQ(drain(queue), typed.substr(0, 16));
    EXPECT_FALSE(queue.pop());
}

TEST(KeyQueue, RoomFreedByTheGameTakesTheNextKey) {
    KeyQueue queue;
    for (int i = 0; i < 16; ++i) queue.push('a');
    EXPECT_FALSE(queue.push('b'));
    EXPECT_EQ(queue.pop(), 'a');
    EXPECT_TRUE(queue.push('c'));
    EXPECT_FALSE(queue.push('d'));
    EXPECT_EQ(drain(queue), std::string(15, 'a') + "c");
}

TEST(KeyQueue, KeepsOrderAcrossManyWrapArounds) {
    KeyQueue queue;
    std::string pushed;
    std::string popped;
    for (int i = 0; i < 200; ++i) {
        // Ninety different characters, '!' to 'z', so a lost or swapped key shows in the
        // comparison.
        const char key = static_cast<char>('!' + i % 90);
        ASSERT_TRUE(queue.push(key));
        pushed += key;
        // Two keys in three are matched by a pop, so the backlog gains one every third key,
        // reaches 13 at i = 36 and is drained there, before a push could be refused.
        if (i % 3 != 0) popped += *queue.pop();  // let a backlog grow, then keep it below 16
        if (queue.size() > 12) popped += drain(queue);
    }
    popped += drain(queue);
    EXPECT_EQ(popped, pushed);
}

}  // namespace
}  // namespace rymd
