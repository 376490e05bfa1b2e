/*
 * Keys leave in the order they came; a full queue refuses the newest and keeps those waiting.
 */
#include "platform/common/KeyQueue.h"

namespace rymd {

bool KeyQueue::push(char key) {
    if (keys_.size() >= limit_) return false;
    keys_.push_back(key);
    return true;
}

std::optional<char> KeyQueue::pop() {
    if (keys_.empty()) return std::nullopt;
    const char key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace rymd
