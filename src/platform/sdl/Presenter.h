#pragma once

#include <string>
#include <vector>

#include "platform/sdl/PictureFit.h"
#include "machine/Framebuffer.h"

namespace rymd {

// A way of getting the picture into the window: SDL's renderer, or the window's surface.
class Presenter {
  public:
    virtual ~Presenter() = default;

    // A new picture, which differs from the one shown before only in `changed` (picture
    // pixels; empty when nothing changed).
    virtual void show(const Framebuffer& picture, const std::vector<PixelRect>& changed) = 0;
    // All of the window again, borders too: after it was uncovered, resized or switched to or
    // from full screen, when what it showed may be gone.
    virtual void repaint(const Framebuffer& picture) = 0;

    // For --stats: "the renderer (opengl)", "the window surface".
    virtual const std::string& name() const = 0;
};

}  // namespace rymd
