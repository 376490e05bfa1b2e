#include "platform/common/GifClip.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <utility>

namespace rymd {
namespace {

constexpr int width = Framebuffer::width;
constexpr int height = Framebuffer::height;

// Browsers show a frame of 0 or 1 hundredths for a tenth of a second, which would slow the
// clip down; a frame's delay is also only 16 bits.
constexpr int minDelay = 2;
constexpr int maxDelay = 65535;

bool sameRow(const Framebuffer& a, const Framebuffer& b, int y) {
    const std::size_t start = std::size_t{static_cast<unsigned>(y)} * width;
    return std::memcmp(&a.pixels[start], &b.pixels[start], width) == 0;
}

// The smallest rectangle outside which the two pictures agree. They differ somewhere.
GifClip::Rect changedRect(const Framebuffer& a, const Framebuffer& b) {
    int top = 0;
    while (sameRow(a, b, top)) ++top;
    int bottom = height - 1;
    while (sameRow(a, b, bottom)) --bottom;
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < left; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (a.at(x, y) != b.at(x, y)) {
                right = x;
                break;
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

GifClip::Rect unite(const GifClip::Rect& a, const GifClip::Rect& b) {
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

void GifClip::GifCloser::operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
}

GifClip::GifClip(int fps) : fps_(fps) {
    if (fps < 10 || fps > 240) {
        fail("a GIF clip needs a pace of 10 to 240 ticks a second, not " + std::to_string(fps));
        return;
    }
    shown_ = std::make_unique<Framebuffer>();
    waiting_ = std::make_unique<Framebuffer>();
}

GifClip::~GifClip() = default;

// giflib's writer. Nothing may be thrown through C; refusing bytes fails the clip.
int GifClip::append(GifFileType* gif, const unsigned char* data, int length) {
    auto& clip = *static_cast<GifClip*>(gif->UserData);
    if (length < 0) return 0;
    if (clip.bytes_.size() + static_cast<std::size_t>(length) > maxBytes) {
        clip.full_ = true;
        return 0;
    }
    try {
        clip.bytes_.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return length;
}

std::int64_t GifClip::hundredths(std::int64_t time) const {
    return (200 * time + fps_) / (std::int64_t{2} * fps_);
}

void GifClip::fail(std::string why) {
    error_ = std::move(why);
    state_ = State::failed;
    gif_.reset();
    std::string().swap(bytes_);
    shown_.reset();
    waiting_.reset();
}

void GifClip::failEncoding(int code) {
    if (full_) {
        fail("the GIF clip grew past " + std::to_string(maxBytes >> 20) + " MiB");
        return;
    }
    const char* why = GifErrorString(code);
    fail(std::string("the GIF encoder failed: ") + (why ? why : "unknown error"));
}

bool GifClip::open() {
    int error = 0;
    gif_.reset(EGifOpen(this, &GifClip::append, &error));
    if (!gif_) {
        failEncoding(error);
        return false;
    }
    // Delays and the loop are GIF89 extensions; without this giflib would stamp GIF87a.
    EGifSetGifVersion(gif_.get(), true);
    std::array<GifColorType, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {palette[i].r, palette[i].g, palette[i].b};
    }
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (!map) {
        failEncoding(E_GIF_ERR_NOT_ENOUGH_MEM);
        return false;
    }
    const int described = EGifPutScreenDesc(gif_.get(), width, height, 8, 0, map);
    GifFreeMapObject(map);
    // Loop count 0: forever.
    static constexpr char application[] = "NETSCAPE2.0";
    static constexpr GifByteType loop[] = {1, 0, 0};
    if (described == GIF_ERROR ||
        EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_.get(), 11, application) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_.get(), sizeof loop, loop) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_.get()) == GIF_ERROR) {
        failEncoding(gif_->Error);
        return false;
    }
    return true;
}

bool GifClip::writeFrame(const Rect& rect, int delay) {
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
    std::array<GifByteType, 4> extension{};
    EGifGCBToExtension(&control, extension.data());
    if (EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension.size()),
                         extension.data()) == GIF_ERROR ||
        EGifPutImageDesc(gif_.get(), rect.left, rect.top, rect.width, rect.height, false,
                         nullptr) == GIF_ERROR) {
        return false;
    }
    // giflib masks the row in place, so it gets a copy; & 15 as every other output shows it.
    std::array<GifPixelType, width> row{};
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        const std::uint8_t* from = &shown_->pixels[std::size_t{static_cast<unsigned>(y)} * width];
        std::transform(from + rect.left, from + rect.left + rect.width, row.begin(),
                       [](std::uint8_t colour) { return static_cast<GifPixelType>(colour & 15); });
        if (EGifPutLine(gif_.get(), row.data(), rect.width) == GIF_ERROR) return false;
    }
    return true;
}

bool GifClip::writeShown(std::int64_t delay) {
    bool first = true;
    while (delay > 0) {
        int part = static_cast<int>(std::min<std::int64_t>(delay, maxDelay));
        if (delay - part == 1) --part;  // the rest must be a frame of 2 too
        // The pixel at the corner drawn again changes nothing and carries the rest of the time.
        if (!writeFrame(first ? shownRect_ : Rect{0, 0, 1, 1}, part)) return false;
        delay -= part;
        first = false;
    }
    return true;
}

void GifClip::startFrame(std::int64_t time, const Framebuffer& picture) {
    if (!writeShown(hundredths(time) - hundredths(shownStart_))) {
        failEncoding(gif_->Error);
        return;
    }
    shownRect_ = changedRect(*shown_, picture);
    *shown_ = picture;
    shownStart_ = time;
}

// The waiting picture stood until `time`: it begins a frame at the first tick boundary before
// then at which the frame shown has had its 2 hundredths.
void GifClip::advance(std::int64_t time) {
    if (!hasWaiting_) return;
    const std::int64_t due = hundredths(shownStart_) + minDelay;
    // At most a handful of ticks: a tick is at least 100 / 240 hundredths.
    for (std::int64_t t = waitingSince_ + 1; t < time; ++t) {
        if (hundredths(t) >= due) {
            hasWaiting_ = false;
            startFrame(t, *waiting_);
            return;
        }
    }
}

bool GifClip::next(std::int64_t tick, std::int64_t& time) {
    if (state_ != State::running || tick <= firstTick_ + lastTime_) return false;
    const std::uint64_t since =
        static_cast<std::uint64_t>(tick) - static_cast<std::uint64_t>(firstTick_);
    if (since >= static_cast<std::uint64_t>(maxTicks)) {
        fail("the GIF clip would run longer than " + std::to_string(maxTicks) + " ticks");
        return false;
    }
    time = static_cast<std::int64_t>(since);
    advance(time);
    if (state_ != State::running) return false;
    lastTime_ = time;
    return true;
}

void GifClip::addUnchanged(std::int64_t tick, const Framebuffer& picture) {
    if (state_ == State::empty) {
        add(tick, picture);
        return;
    }
    // What add() finds when the picture equals the one handed in last, which is the waiting
    // one if any, else the one shown: the time moves on and nothing else changes.
    std::int64_t time = 0;
    next(tick, time);
}

void GifClip::add(std::int64_t tick, const Framebuffer& picture) {
    if (state_ == State::empty) {
        if (!open()) return;
        state_ = State::running;
        firstTick_ = tick;
        *shown_ = picture;
        shownRect_ = {0, 0, width, height};
        return;
    }
    std::int64_t time = 0;
    if (!next(tick, time)) return;
    if (picture.pixels == (hasWaiting_ ? *waiting_ : *shown_).pixels) return;
    if (picture.pixels == shown_->pixels) {
        hasWaiting_ = false;  // back before anyone could see the change
    } else if (hundredths(time) - hundredths(shownStart_) >= minDelay) {
        hasWaiting_ = false;
        startFrame(time, picture);
    } else {
        *waiting_ = picture;
        waitingSince_ = time;
        hasWaiting_ = true;
    }
}

std::optional<std::string> GifClip::finish() {
    if (state_ == State::empty) {
        state_ = State::finished;
        error_ = "the GIF clip got no picture";
    }
    if (state_ != State::running) return std::nullopt;
    const std::int64_t end = lastTime_ + 1;
    advance(end);
    if (state_ != State::running) return std::nullopt;
    if (hasWaiting_) {
        // Too near the end for a frame of its own after the one shown, which would have stood
        // for under 2 hundredths: it takes that frame's place, so the last picture is the
        // last frame and the clip keeps its length.
        shownRect_ = unite(shownRect_, changedRect(*shown_, *waiting_));
        *shown_ = *waiting_;
        hasWaiting_ = false;
    }
    if (!writeShown(std::max<std::int64_t>(minDelay, hundredths(end) - hundredths(shownStart_)))) {
        failEncoding(gif_->Error);
        return std::nullopt;
    }
    int error = 0;
    if (EGifCloseFile(gif_.release(), &error) == GIF_ERROR) {
        failEncoding(error);
        return std::nullopt;
    }
    state_ = State::finished;
    shown_.reset();
    waiting_.reset();
    std::string bytes;
    bytes.swap(bytes_);
    return bytes;
}

}  // namespace rymd
