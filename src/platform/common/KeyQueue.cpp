#include "platform/common/KeyQueue.h"

namespace rymd {

bool KeyQueue::push(char key) {
    if (count_ == capacity) return false;
    keys_[(first_ + count_) % capacity] = key;
    ++count_;
    return true;
}

std::optional<char> KeyQueue::pop() {
    if (count_ == 0) return std::nullopt;
    const char key = keys_[first_];
    first_ = (first_ + 1) % capacity;
    --count_;
    return key;
}

}  // namespace rymd
