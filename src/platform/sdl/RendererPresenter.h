#pragma once

#include <memory>
#include <string>

#include "platform/sdl/Presenter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace rymd {

// Through SDL's renderer: one streaming texture of the picture's own size, expanded through
// the palette and drawn at the largest whole zoom the drawable's pixels allow. The way for a
// GPU, and for high-density displays, where the drawable has more pixels than window units.
class RendererPresenter final : public Presenter {
  public:
    // Takes the renderer over; `name` says which it is, for --stats.
    RendererPresenter(SDL_Renderer* renderer, std::string name);  // throws WindowUnavailable
    ~RendererPresenter() override;
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    void show(const Framebuffer& picture, const std::vector<PixelRect>& changed) override;
    void repaint(const Framebuffer& picture) override;
    const std::string& name() const override { return name_; }

  private:
    void upload(const Framebuffer& picture);
    void present();

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::string name_;
};

}  // namespace rymd
