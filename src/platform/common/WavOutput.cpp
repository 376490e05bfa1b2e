#include "platform/common/WavOutput.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "sound/SoundEffects.h"
#include "sound/WavFile.h"

namespace rymd {
namespace {

// Written to a regular file a megabyte at a time.
constexpr std::size_t flushBytes = std::size_t{1} << 20;

}  // namespace

WavOutput::WavOutput(const std::string& path, std::size_t holdAtMost) : holdAtMost_(holdAtMost) {
    auto opened = GrowingFile::open(path);
    if (auto* why = std::get_if<std::string>(&opened)) {
        error_ = std::move(*why);
        return;
    }
    file_.emplace(std::get<GrowingFile>(std::move(opened)));
    inPlace_ = file_->inPlace();
    // Its place kept: the sizes go in at the end.
    if (!inPlace_) file_->append(wavHeader(0, 0));
}

void WavOutput::fail(std::string why) {
    if (error_) return;
    error_ = std::move(why);
    discard();
}

void WavOutput::take(std::string_view bytes) {
    if (error_) return;
    if (inPlace_) {
        if (buffer_.size() + bytes.size() > holdAtMost_) {
            const std::size_t seconds = holdAtMost_ / 2 / sampleRate;
            fail("a device or FIFO takes at most " +
                 (seconds >= 60 ? std::to_string(seconds / 60) + " minutes"
                                : std::to_string(seconds) + " seconds") +
                 " of sound, held until the run ends since its sizes come first; give a longer "
                 "one a regular file");
            return;
        }
        buffer_ += bytes;
        return;
    }
    buffer_ += bytes;
    if (buffer_.size() >= flushBytes) {
        file_->append(buffer_);
        buffer_.clear();
        if (auto why = file_->flush()) fail(std::move(*why));
    }
}

void WavOutput::sound(const std::int16_t* samples, std::size_t count) {
    std::string bytes;
    bytes.reserve(count * 2);
    appendWavSamples(bytes, samples, count);
    take(bytes);
}

void WavOutput::silence(std::int64_t count) {
    static const std::string zeros(flushBytes, '\0');
    for (std::uint64_t left = static_cast<std::uint64_t>(count) * 2; left > 0 && !error_;) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
        take(std::string_view(zeros).substr(0, part));
        left -= part;
    }
}

std::optional<std::string> WavOutput::commit(std::int64_t samples, int rate) {
    if (error_) return error_;
    if (inPlace_) {
        file_->append(wavHeader(samples, rate));
        file_->append(buffer_);
    } else {
        file_->append(buffer_);
        if (auto why = file_->writeAt(0, wavHeader(samples, rate))) {
            fail(std::move(*why));  // part of the sound never reached the disk
            return error_;
        }
    }
    std::string().swap(buffer_);
    committed_ = true;
    // Past here every byte is written: a file that cannot take its name stays, and the message
    // says where, as for every output that grows.
    error_ = file_->commit();
    return error_;
}

WavOutput::~WavOutput() {
    if (!committed_) discard();
}

void WavOutput::discard() {
    std::string().swap(buffer_);
    if (file_) file_->discard();
}

}  // namespace rymd
