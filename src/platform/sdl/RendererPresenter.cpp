#include "platform/sdl/RendererPresenter.h"

#include <SDL.h>

#include <utility>

#include "platform/common/PictureExpand.h"
#include "platform/sdl/SdlWindow.h"

namespace rymd {

RendererPresenter::RendererPresenter(SDL_Renderer* renderer, std::string name)
    : renderer_(renderer), name_(std::move(name)) {
    // XRGB words, the layout the shared palette expansion writes.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 Framebuffer::width, Framebuffer::height);
    if (!texture_) {
        const std::string why = SDL_GetError();
        SDL_DestroyRenderer(renderer_);
        throw WindowUnavailable("cannot make the picture's texture: " + why);
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);

    // Black at once rather than whatever the window held; and the first present, which may
    // set up the drawing machinery at length, happens before the first tick's clock starts.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

RendererPresenter::~RendererPresenter() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
}

void RendererPresenter::show(const Framebuffer& picture, const std::vector<PixelRect>& changed) {
    // A GPU takes the whole texture as fast as a part, and draws the window whole anyway.
    if (!changed.empty()) upload(picture);
    present();
}

void RendererPresenter::repaint(const Framebuffer& picture) {
    upload(picture);  // a reset renderer may have lost the texture's pixels
    present();
}

void RendererPresenter::upload(const Framebuffer& picture) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        expandToXrgb(picture, pixels, static_cast<std::size_t>(pitch));
        SDL_UnlockTexture(texture_);
    }
}

void RendererPresenter::present() {
    // The drawable's own pixels, which a high-density display has more of than window units.
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
    const PixelRect fit = fitPicture(w, h);
    const SDL_Rect where{fit.x, fit.y, fit.w, fit.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &where);
    SDL_RenderPresent(renderer_);
}

}  // namespace rymd
