#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "platform/PictureExpand.h"
#include "platform/sdl/PictureFit.h"

namespace rymd {

const char* const windowTitle =
    "Rymdduell — player 1: 1 3 2 fire 4 · player 2: 7 9 8 fire 0 · space continues · q quits";

namespace {

WindowUnavailable failure(const char* what) {
    return WindowUnavailable(std::string(what) + ": " + SDL_GetError());
}

int startingScale(std::optional<int> scale) {
    if (scale) return *scale;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return largestWholeScale(usable.w, usable.h);
}

}  // namespace

void SdlWindow::Destroy::operator()(SDL_Window* window) const {
    SDL_DestroyWindow(window);
}
void SdlWindow::Destroy::operator()(SDL_Renderer* renderer) const {
    SDL_DestroyRenderer(renderer);
}
void SdlWindow::Destroy::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

SdlWindow::SdlWindow(std::optional<int> scale, bool fullscreen) {
    const int zoom = startingScale(scale);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   Framebuffer::width * zoom, Framebuffer::height * zoom, flags));
    if (!window_) throw failure("cannot open a window");

    // No vsync: the ticks keep their own deadlines, and a fast display must not speed the
    // game up nor a slow one stall it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw failure("cannot draw in the window");

    // XRGB words, the layout the shared palette expansion writes.
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                     SDL_TEXTUREACCESS_STREAMING, Framebuffer::width,
                                     Framebuffer::height));
    if (!texture_) throw failure("cannot make the picture's texture");
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);

    SDL_StartTextInput();

    // Black at once rather than whatever the window held; and the first present, which may
    // set up the drawing machinery at length, happens before the first tick's clock starts.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderPresent(renderer_.get());
}

void SdlWindow::show(const Framebuffer& picture) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) == 0) {
        expandToXrgb(picture, pixels, static_cast<std::size_t>(pitch));
        SDL_UnlockTexture(texture_.get());
    }
    repaint();
}

void SdlWindow::repaint() {
    // The drawable's own pixels, which a high-density display has more of than window units.
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0) return;
    const PixelRect fit = fitPicture(w, h);
    const SDL_Rect where{fit.x, fit.y, fit.w, fit.h};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &where);
    SDL_RenderPresent(renderer_.get());
}

void SdlWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::setTitle(const char* title) {
    SDL_SetWindowTitle(window_.get(), title);
}

}  // namespace rymd
