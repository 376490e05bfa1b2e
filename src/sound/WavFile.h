#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rymd {

// A WAV file's bytes: 16-bit mono PCM at `rate`, the plainest kind every player reads.
std::string wavBytes(const std::vector<std::int16_t>& samples, int rate);

}  // namespace rymd
