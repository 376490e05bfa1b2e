/*
 * Checks what WavOutput leaves behind after a commit, a discard or being dropped. Tests feed it
 * sounds and silences in turn while building the same samples in a plain vector, then compare the
 * bytes found at the destination with wavBytes of that vector. New and existing files, a symbolic
 * link, a path that cannot be opened and a FIFO are tried. Listing the folder afterwards shows
 * whether a stray file was left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/common/WavOutput.h"
#include "sound/SoundEffects.h"
#include "sound/WavFile.h"
#include "support/TempFolder.h"

namespace rymd {
namespace {

namespace fs = std::filesystem;

class WavOutputTest : public test::TempFolderTest {
  protected:
    // Collected in a set because directory_iterator gives entries in no fixed order; comparing the
    // whole set also catches an unexpected extra file.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }
};

// Sounds and silences in turn, as a track hands them on, and the samples they stand for.
struct Piece {
    std::vector<std::int16_t> sound;
    std::int64_t silence = 0;
};

// Returns the samples the output should end up holding; their count also goes to commit. resize
// appends zeros, so {{1, 2, 3}, 2000} followed by {{4}, 0} gives 3 + 2000 + 1 = 2004 samples.
std::vector<std::int16_t> feed(WavOutput& out, const std::vector<Piece>& pieces) {
    std::vector<std::int16_t> all;
    for (const Piece& p : pieces) {
        out.sound(p.sound.data(), p.sound.size());
        all.insert(all.end(), p.sound.begin(), p.sound.end());
        if (p.silence > 0) {
            out.silence(p.silence);
            all.resize(all.size() + static_cast<std::size_t>(p.silence));
        }
    }
    return all;
}

const std::vector<Piece> someSound = {
    {{1, -1, 0x1234, -32768, 32767}, 3},
    {{7, 8}, 700'000},  // more than one flush of silence
    {{-5}, 0},
};

TEST_F(WavOutputTest, AFileGetsTheBytesOfTheWholeSoundAndItsSizesAtTheEnd) {
    write(path("old.wav"), "what was there before");
    fs::create_symlink("old.wav", path("link.wav"));
    for (const char* name : {"new.wav", "link.wav"}) {
        WavOutput out(path(name));
        ASSERT_FALSE(out.error()) << *out.error();
        const auto samples = feed(out, someSound);
        ASSERT_EQ(out.commit(static_cast<std::int64_t>(samples.size()), sampleRate), std::nullopt);
        EXPECT_EQ(read(path(name)), wavBytes(samples, sampleRate)) << name;
    }
    // The link is still a link and reads back as the new sound, so the bytes went through it into
    // old.wav.
    EXPECT_TRUE(fs::is_symlink(path("link.wav")));
    EXPECT_EQ(names(), (std::set<std::string>{"new.wav", "link.wav", "old.wav"}));
}

TEST_F(WavOutputTest, ASoundGivenUpLeavesNoFileAndTheOldOneAsItWas) {
    write(path("old.wav"), "what was there before");
    for (const char* name : {"new.wav", "old.wav"}) {
        WavOutput out(path(name));
        feed(out, someSound);
        out.discard();
    }
    {
        // Neither commit nor discard is called here, so the destructor alone has to leave nothing
        // behind.
        WavOutput dropped(path("dropped.wav"));  // as when the run fails on the way
        feed(dropped, someSound);
    }
    EXPECT_EQ(names(), (std::set<std::string>{"old.wav"}));
    EXPECT_EQ(read(path("old.wav")), "what was there before");

    // A failed open is remembered: commit must report the same error that was there after
    // construction.
    WavOutput nowhere(path("no-such-folder/s.wav"));
    ASSERT_TRUE(nowhere.error());
    EXPECT_EQ(nowhere.commit(0, sampleRate), nowhere.error());
}

TEST_F(WavOutputTest, AFifoGetsTheSoundWholeAtTheEndOrNothingPastWhatItHolds) {
    const std::string fifo = path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::size_t holdAtMost;
        bool kept;
    } cases[] = {{"within what it holds", 100'000, true}, {"past it", 1'000, false}};
    for (const auto& c : cases) {
        // The reader is there before the writer and never waits, so a fault cannot hang the
        // test; the sound is small enough for the pipe's own buffer.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        WavOutput out(fifo, c.holdAtMost);
        const auto samples = feed(out, {{{1, 2, 3}, 2000}, {{4}, 0}});
        const auto error = out.commit(static_cast<std::int64_t>(samples.size()), sampleRate);
        std::string got(200'000, '\0');
        // With nothing to read, this gives 0 if no writer has the FIFO open and -1 if one still
        // does; both become an empty string below.
        const ssize_t n = ::read(reader, got.data(), got.size());
        ::close(reader);
        got.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (c.kept) {
            EXPECT_EQ(error, std::nullopt) << c.what;
            EXPECT_EQ(got, wavBytes(samples, sampleRate)) << c.what;
        } else {
            ASSERT_TRUE(error) << c.what;
            EXPECT_NE(error->find("a device or FIFO takes at most 0 seconds of sound"),
                      std::string::npos)
                << *error;
            EXPECT_EQ(got, "") << c.what << ": a FIFO got part of a sound";
        }
    }
    EXPECT_EQ(names(), (std::set<std::string>{"pipe"}));
}

}  // namespace
}  // namespace rymd
