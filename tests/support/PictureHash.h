#pragma once

#include <cstdint>
#include <string_view>

#include "machine/Framebuffer.h"

namespace rymd::test {

// FNV-1a, 64 bits, over the picture's 307,200 palette indices row after row from the top left.
// Simple enough to write again anywhere a picture needs checking, and every step of it is a
// bijection of the running value, so a change of any one pixel always changes the hash.
inline std::uint64_t pictureHash(const Framebuffer& picture) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::uint8_t index : picture.pixels) {
        hash ^= index;
        hash *= 0x100000001b3u;
    }
    return hash;
}

// The same over any bytes: a file's, as it is written.
inline std::uint64_t bytesHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    return hash;
}

}  // namespace rymd::test
