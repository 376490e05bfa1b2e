#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/PictureScale.h"
#include "platform/sdl/Presenter.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace rymd {

// Through the window's surface, for where the renderer would draw on the processor anyway:
// the tiles that changed, scaled here, are all that is drawn and sent (on X11 through shared
// memory), so a frame costs the screen as little as it changed. SDL must be told before the
// window's first surface not to back it with an accelerated renderer (see open()).
class SurfacePresenter final : public Presenter {
  public:
    // The window's surface way, or nothing where it has no surface of 32-bit pixels (SDL
    // gives none on Wayland and KMSDRM).
    static std::unique_ptr<SurfacePresenter> open(SDL_Window* window);

    void show(const Framebuffer& picture, const std::vector<PixelRect>& changed) override;
    void repaint(const Framebuffer& picture) override;
    const std::string& name() const override { return name_; }

  private:
    explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
    // The window's surface as it is now (a resize makes a new one), or null.
    SDL_Surface* surface();

    SDL_Window* window_;
    SDL_Surface* drawn_ = nullptr;  // the surface last drawn whole, which the tiles go onto
    int drawnWidth_ = 0, drawnHeight_ = 0;
    ColourWords colours_{};
    std::vector<SDL_Rect> sent_;
    std::string name_ = "the window surface";
};

}  // namespace rymd
