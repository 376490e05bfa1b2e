/*
 * Makes real clips on the background worker and reads a finished one back with giflib. start takes
 * a request and a file stem and says whether it was accepted, without waiting for the clip;
 * finished is then polled until it gives the outcome, once. A second clip is refused while one is
 * at work, and a failure to save comes back in the outcome, not from start.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/sdl/ClipInBackground.h"
#include "support/TempFolder.h"

namespace rymd {
namespace {

class ClipInBackgroundTest : public test::TempFolderTest {
  protected:
    // Waits, as the window's ticks would, until the clip is done; a hung worker fails the test
    // rather than hanging it.
    static ClipInBackground::Outcome await(ClipInBackground& clips) {
        // 3000 tries 10 ms apart make the 30 s limit.
        for (int i = 0; i < 3000; ++i) {
            if (auto outcome = clips.finished()) return *outcome;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the clip was not done within 30 s";
        return {};
    }

    // From 60 until 180 is 120 ticks, 2 s at 60 a second, which is the 200 hundredths expected of
    // the saved file.
    static ClipRequest request() {
        ClipRequest r;
        r.keys = {{0, ' '}, {10, '1'}, {20, '4'}, {40, '9'}, {41, '0'}};
        r.fps = 60;
        r.from = 60;
        r.until = 180;
        return r;
    }
};

TEST_F(ClipInBackgroundTest, SavesTheTicksAskedForUnderNamesThatReplaceNothing) {
    ClipInBackground clips;
    const std::string stem = (dir_ / "rymdduell-20261224-120000").string();
    ASSERT_TRUE(clips.start(request(), stem));
    const auto first = await(clips);
    ASSERT_EQ(first.error, std::nullopt);
    EXPECT_EQ(first.name, stem + ".gif");

    int error = 0;
    GifFileType* gif = DGifOpenFileName(first.name.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, 480);
    int hundredths = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        // GIF delays are whole hundredths of a second while a tick lasts about 1.67 of them, so
        // the sum is compared with a small tolerance.
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) hundredths += control.DelayTime;
    }
    DGifCloseFile(gif, &error);
    EXPECT_NEAR(hundredths, 200, 2) << "120 ticks at 60 a second";

    ASSERT_TRUE(clips.start(request(), stem));
    EXPECT_EQ(await(clips).name, stem + "-2.gif");
}

TEST_F(ClipInBackgroundTest, OneClipAtATimeAndAFailureIsSaid) {
    ClipInBackground clips;
    ClipRequest longer = request();
    longer.until = 20'000;  // long enough to be still at work when asked again
    longer.from = longer.until - 60;
    ASSERT_TRUE(clips.start(longer, (dir_ / "a").string()));
    EXPECT_FALSE(clips.start(request(), (dir_ / "b").string()));
    // The outcome is not checked, but the worker must be done before the next start.
    await(clips);

    ASSERT_TRUE(clips.start(request(), (dir_ / "no-such-folder" / "c").string()));
    const auto failed = await(clips);
    EXPECT_TRUE(failed.error.has_value());
    EXPECT_FALSE(clips.finished().has_value()) << "an outcome is given once";
}

}  // namespace
}  // namespace rymd
