/*
 * Draws the picture into the window's own surface and has SDL send only the rectangles that
 * changed. Both drawing paths fetch the surface afresh; show() draws parts only onto the surface
 * repaint() last filled, at the same size, and otherwise hands over to repaint(). There the
 * palette also becomes pixel words in the surface's format, which show() reuses.
 */
#include "platform/sdl/SurfacePresenter.h"

#include <SDL.h>

namespace rymd {

namespace {

PixelTarget targetOf(SDL_Surface* surface) {
    // SDL's pitch counts bytes, not pixels, and may exceed 4 * w.
    return {static_cast<std::uint32_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch),
            surface->w, surface->h};
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<SurfacePresenter> presenter(new SurfacePresenter(window));
    SDL_Surface* surface = presenter->surface();
    if (!surface) return nullptr;
    // Black at once, as the renderer way does, before the first tick's clock starts.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    return presenter;
}

SDL_Surface* SurfacePresenter::surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // targetOf() treats the pixels as 32-bit words, so other depths are refused.
    if (!surface || surface->format->BytesPerPixel != 4) return nullptr;
    return surface;
}

void SurfacePresenter::show(const Framebuffer& picture, const std::vector<PixelRect>& changed) {
    if (changed.empty()) return;  // the window holds the picture already
    SDL_Surface* now = surface();
    if (!now) return;
    // drawn_ is only compared, never dereferenced, as its surface may be freed; a new one can
    // reuse the address, hence the size check.
    if (now != drawn_ || now->w != drawnWidth_ || now->h != drawnHeight_) {
        repaint(picture);  // a new surface holds nothing yet
        return;
    }
    if (SDL_MUSTLOCK(now) && SDL_LockSurface(now) != 0) return;
    const PixelTarget target = targetOf(now);
    const PixelRect fit = fitPicture(now->w, now->h);
    sent_.clear();
    for (const PixelRect& part : changed) {
        const PixelRect drawn = drawPicturePart(picture, part, fit, colours_, target);
        if (drawn.w > 0 && drawn.h > 0) sent_.push_back({drawn.x, drawn.y, drawn.w, drawn.h});
    }
    if (SDL_MUSTLOCK(now)) SDL_UnlockSurface(now);
    if (!sent_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    }
}

void SurfacePresenter::repaint(const Framebuffer& picture) {
    SDL_Surface* now = surface();
    if (!now) return;
    if (SDL_MUSTLOCK(now) && SDL_LockSurface(now) != 0) return;
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        colours_[i] = SDL_MapRGB(now->format, palette[i].r, palette[i].g, palette[i].b);
    }
    const PixelTarget target = targetOf(now);
    const PixelRect fit = fitPicture(now->w, now->h);
    fillAroundPicture(fit, SDL_MapRGB(now->format, 0, 0, 0), target);
    drawPicturePart(picture, {0, 0, Framebuffer::width, Framebuffer::height}, fit, colours_,
                    target);
    if (SDL_MUSTLOCK(now)) SDL_UnlockSurface(now);
    SDL_UpdateWindowSurface(window_);
    // Recorded only after a full draw: an early return above leaves a new surface unmatched, so
    // show() comes back here.
    drawn_ = now;
    drawnWidth_ = now->w;
    drawnHeight_ = now->h;
}

}  // namespace rymd
