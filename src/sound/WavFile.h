#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rymd {

// A WAV file's bytes: 16-bit mono PCM at `rate`, the plainest kind every player reads.
std::string wavBytes(const std::vector<std::int16_t>& samples, int rate);

// The 44 bytes before the samples of a file of `samples` samples: its sizes are in it, so a
// file written as its sound is made gets its header last. At most SoundTrack::maxSamples.
std::string wavHeader(std::int64_t samples, int rate);
constexpr std::size_t wavHeaderBytes = 44;

// Samples as the file holds them, little-endian, appended to `out`.
void appendWavSamples(std::string& out, const std::int16_t* samples, std::size_t count);

}  // namespace rymd
