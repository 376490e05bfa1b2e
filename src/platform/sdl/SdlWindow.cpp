#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/common/PictureExpand.h"
#include "platform/sdl/PictureFit.h"
#include "platform/sdl/SdlVideo.h"

namespace rymd {

const char* const windowTitle =
    "Rymdduell — player 1: 1 3 2 fire 4 · player 2: 7 9 8 fire 0 · space continues · q quits";

namespace {

WindowUnavailable failure(const char* what) {
    return WindowUnavailable(std::string(what) + ": " + SDL_GetError());
}

// A screen SDL cannot measure gets the zoom asked for, or 1.
WindowZoom startingZoom(std::optional<int> scale, int display, FrameSize frame) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {scale.value_or(1), {}};
    return windowZoom(scale, usable.w, usable.h, frame);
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

SdlWindow::SdlWindow(SdlVideo& video, std::optional<int> scale, bool fullscreen) : video_(video) {
    // Full screen takes the whole display whatever the zoom; the zoom is then the size F11
    // goes back to, which must fit as well.
    WindowZoom zoom = startingZoom(scale, 0, {});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   Framebuffer::width * zoom.scale,
                                   Framebuffer::height * zoom.scale, flags));
    if (!window_) throw failure("cannot open a window");

    // The frame a window manager puts round the window can be known only once it is up (and
    // some never tell). Where the title bar would leave the screen, the window shrinks to a
    // zoom that keeps it on.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!fullscreen && SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
        const int display = std::max(SDL_GetWindowDisplayIndex(window_.get()), 0);
        const WindowZoom framed = startingZoom(scale, display, {left + right, top + bottom});
        if (framed.scale < zoom.scale) {
            zoom = framed;
            SDL_SetWindowSize(window_.get(), Framebuffer::width * zoom.scale,
                              Framebuffer::height * zoom.scale);
            SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
    }
    notice_ = zoom.notice;

    // No vsync: the ticks keep their own deadlines, and a fast display must not speed the
    // game up nor a slow one stall it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw failure("cannot draw in the window");
    // Only now: for OpenGL drawing SDL makes the window anew, under another X id.
    video_.watch(window_.get());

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

bool SdlWindow::gone() const {
    return video_.windowGone();
}

}  // namespace rymd
