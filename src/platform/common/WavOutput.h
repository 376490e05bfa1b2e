#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/common/FileOutput.h"
#include "sound/SoundTrack.h"

namespace rymd {

// A run's sound written to its WAV file as it is made, so memory stays the same however long
// the run. Whole or not at all, as every output: a regular file (or a new one) grows as a
// temporary file beside the one the path resolves to, gets the sizes in its header once they
// are known, and takes the name at the end; a track that cannot be kept leaves nothing.
//
// A device or FIFO cannot be rewritten and takes its bytes in order, the sizes first, so the
// sound is held in memory until the run ends and written whole then. That holds at most
// maxHeldBytes, over 46 minutes of sound; a longer one is refused with a message saying so,
// and nothing is written to the device at all.
class WavOutput final : public SampleSink {
  public:
    // Opened at once, so a file that cannot be written is known before the run. A device or
    // FIFO holds at most `holdAtMost` bytes of sound.
    explicit WavOutput(const std::string& path, std::size_t holdAtMost = maxHeldBytes);
    ~WavOutput();  // without commit(), nothing is left
    WavOutput(const WavOutput&) = delete;
    WavOutput& operator=(const WavOutput&) = delete;

    static constexpr std::size_t maxHeldBytes = std::size_t{256} << 20;

    void sound(const std::int16_t* samples, std::size_t count) override;
    void silence(std::int64_t count) override;

    // The header says `samples` samples, every one of which came in; the file takes its name.
    // Or why it could not be written, leaving no file behind.
    std::optional<std::string> commit(std::int64_t samples, int rate);
    // Nothing is kept: the temporary file goes.
    void discard();

    // Why the file cannot be written, as soon as that is known; nothing more is taken then.
    const std::optional<std::string>& error() const { return error_; }

  private:
    void take(std::string_view bytes);
    void fail(std::string why);

    std::optional<GrowingFile> file_;
    std::optional<std::string> error_;
    std::string buffer_;  // samples not written yet; in place, all of them
    std::size_t holdAtMost_;
    bool inPlace_ = false;
    bool committed_ = false;
};

}  // namespace rymd
