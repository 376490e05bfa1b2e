#include <gtest/gtest.h>

#include <set>
#include <string>

#include "net/WordHash.h"

namespace rymd::net {
namespace {

std::uint64_t hashOf(const std::string& s) {
    return hashWords({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

// Two sides compare this number, perhaps a native build against the browser's: it is pinned
// here, so that a change to the hash is a change of the protocol, made on purpose. The same
// value came out of this code compiled by emscripten and run under node.
TEST(NetWordHash, IsPinnedAcrossBuilds) {
    EXPECT_EQ(hashOf("Rymdduell 640x480"), 0xa598c113c713f849ull);
}

// Every byte counts, in the whole words and in the tail, and so does the length.
TEST(NetWordHash, EveryByteAndTheLengthCount) {
    const std::string base(19, 'a');
    std::set<std::uint64_t> seen{hashOf(base)};
    for (std::size_t at = 0; at < base.size(); ++at) {
        std::string changed = base;
        changed[at] = 'b';
        EXPECT_TRUE(seen.insert(hashOf(changed)).second) << "byte " << at;
    }
    for (std::size_t length = 0; length < 17; ++length)
        EXPECT_TRUE(seen.insert(hashOf(std::string(length, '\0'))).second) << "length " << length;
}

}  // namespace
}  // namespace rymd::net
