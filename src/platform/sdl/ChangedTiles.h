#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/PictureFit.h"
#include "machine/Framebuffer.h"

namespace rymd {

// A frame of the duel changes a few small patches of the picture: the ships, the missiles, a
// score. Drawing on the processor, the window sends only those, found a square tile at a time.
inline constexpr int tileSize = 16;

// Where `next` differs from `shown`, both `width` x `height` indexed pixels (at most 1024
// wide): each row of 16 x 16 tiles as runs of neighbouring tiles that hold a changed pixel,
// left to right and top to bottom, cut to the picture at its right and bottom edges. Replaces
// what `runs` held.
void findChangedTiles(const std::uint8_t* shown, const std::uint8_t* next, int width, int height,
                      std::vector<PixelRect>& runs);

// The picture the window shows. Taking a new one compares it once with the last, for both
// needs a frame has: whether anything is to be drawn at all, and what.
class ShownPicture {
  public:
    ShownPicture();

    // Makes `picture` the one shown, and says where it differs from the one before: all of
    // it the first time and after forget().
    const std::vector<PixelRect>& take(const Framebuffer& picture);
    void forget() { valid_ = false; }

    bool valid() const { return valid_; }
    const Framebuffer& picture() const { return *shown_; }

  private:
    std::unique_ptr<Framebuffer> shown_;
    bool valid_ = false;
    std::vector<PixelRect> changed_;
};

}  // namespace rymd
