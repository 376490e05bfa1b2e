#include "sound/WavFile.h"

namespace rymd {
namespace {

// Little-endian whatever the machine, as the format is.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

std::string wavHeader(std::int64_t samples, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    std::string out;
    out.reserve(wavHeaderBytes);
    out += "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);  // the format block's size
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // one channel
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate) * 2, 4);  // bytes a second
    put(out, 2, 2);                                     // bytes a sample
    put(out, 16, 2);                                    // bits a sample
    out += "data";
    put(out, dataBytes, 4);
    return out;
}

void appendWavSamples(std::string& out, const std::int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) put(out, static_cast<std::uint16_t>(samples[i]), 2);
}

std::string wavBytes(const std::vector<std::int16_t>& samples, int rate) {
    std::string out = wavHeader(static_cast<std::int64_t>(samples.size()), rate);
    out.reserve(wavHeaderBytes + samples.size() * 2);
    appendWavSamples(out, samples.data(), samples.size());
    return out;
}

}  // namespace rymd
