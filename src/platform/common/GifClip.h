#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "machine/Framebuffer.h"

struct GifFileType;

namespace rymd {

// An animated GIF of a run, made in memory from the picture at the end of every tick, so that
// writing it out is the one file-writing path every other output takes (writeFileWhole).
//
// The palette is the one global colour table, so no colour is lost. The first frame is the
// whole picture; every later frame only the rectangle that changed since the frame before it,
// drawn over it. The clip loops forever: that is what a clip of a duel is watched for.
//
// Time: GIF delays are whole hundredths of a second, and browsers slow anything under 2 down
// to a tenth. So a picture becomes a frame only once 2 hundredths have passed since the last
// frame began; until then it waits, and a newer picture replaces it, the way a screen shows
// the latest picture when it refreshes. Frames begin at tick boundaries and a delay is the
// difference of the rounded times of two boundaries, so rounding never adds up over a long
// run: the delays sum to the run's length (ticks / fps), rounded, plus at most what the last
// frame needs to reach its 2 hundredths. The last picture is always the last frame: one still
// waiting at the end takes the place of the frame before it, which would have stood for under
// 2 hundredths. Pictures equal to the one shown only lengthen its frame; a delay over the 16
// bits a frame holds goes on in 1 x 1 frames that change nothing.
//
// Memory: the picture of the last frame and one waiting picture, plus the encoded bytes.
class GifClip {
  public:
    // fps: the run's pace, 10 to 240 ticks a second. Any other pace makes a clip that fails.
    explicit GifClip(int fps);
    ~GifClip();
    GifClip(const GifClip&) = delete;
    GifClip& operator=(const GifClip&) = delete;

    // The picture at the end of `tick`. Ticks grow by at least 1; a gap means the picture
    // before it stood meanwhile. A tick not after the last one handed in is ignored, so time
    // never runs backwards; so is everything after finish().
    void add(std::int64_t tick, const Framebuffer& picture);
    // The same for a picture known to be the one handed in last, as a wait's is: only its
    // time counts, so a picture held for hours costs next to nothing. Before any picture it
    // is the first.
    void addUnchanged(std::int64_t tick, const Framebuffer& picture);

    // Ends the clip one tick after the last picture, which is its last frame. The GIF bytes,
    // or nothing when no picture was handed in or the clip failed (see error()). Once only.
    std::optional<std::string> finish();

    // Why finish() gave nothing; empty while nothing went wrong.
    const std::string& error() const { return error_; }

    // The longest clip, in bytes and in ticks: a run far past these is not a clip any more.
    static constexpr std::size_t maxBytes = std::size_t{256} << 20;
    static constexpr std::int64_t maxTicks = std::int64_t{1} << 31;

    // A frame's place on the picture.
    struct Rect {
        int left, top, width, height;
    };

  private:
    struct GifCloser {
        void operator()(GifFileType* gif) const;
    };
    enum class State { empty, running, finished, failed };

    static int append(GifFileType* gif, const unsigned char* data, int length);
    bool open();
    // Whether the picture of `tick` is one more to look at, with its time since the first.
    bool next(std::int64_t tick, std::int64_t& time);
    void advance(std::int64_t time);
    void startFrame(std::int64_t time, const Framebuffer& picture);
    bool writeShown(std::int64_t delay);
    bool writeFrame(const Rect& rect, int delay);
    std::int64_t hundredths(std::int64_t time) const;
    void fail(std::string why);
    void failEncoding(int code);

    int fps_;
    State state_ = State::empty;
    std::string error_;
    std::string bytes_;
    bool full_ = false;  // bytes refused at maxBytes
    // After bytes_ and full_: closing the encoder still writes to them.
    std::unique_ptr<GifFileType, GifCloser> gif_;

    // Times are in ticks since the first picture. The frame begun last is written only once
    // its delay is known, when the next one begins or the clip ends.
    std::int64_t firstTick_ = 0;
    std::int64_t lastTime_ = 0;
    std::int64_t shownStart_ = 0;
    Rect shownRect_{};
    std::unique_ptr<Framebuffer> shown_;
    std::unique_ptr<Framebuffer> waiting_;
    std::int64_t waitingSince_ = 0;
    bool hasWaiting_ = false;
};

}  // namespace rymd
