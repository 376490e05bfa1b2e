#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <string>

#include "platform/sdl/PictureFit.h"
#include "platform/sdl/PresentChoice.h"
#include "platform/sdl/RendererPresenter.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SurfacePresenter.h"

namespace rymd {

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

// The renderer SDL picks for a GPU, or where there is none, nothing; with `orSoftware`, its
// own software renderer then.
SDL_Renderer* makeRenderer(SDL_Window* window, bool orSoftware) {
    // No vsync: the ticks keep their own deadlines, and a fast display must not speed the
    // game up nor a slow one stall it.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer && orSoftware) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

// SDL's name for the renderer, and for OpenGL the driver's name for what draws.
struct RendererNames {
    std::string sdl, gl;
};

RendererNames namesOf(SDL_Renderer* renderer) {
    RendererNames names;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return names;
    names.sdl = info.name;
    // An OpenGL renderer leaves its context current, which is all glGetString needs.
    if (names.sdl.rfind("opengl", 0) == 0 && SDL_GL_GetCurrentContext()) {
        using GetString = const GLubyte*(APIENTRY*)(GLenum);
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
        if (name) names.gl = reinterpret_cast<const char*>(name);
    }
    return names;
}

std::unique_ptr<Presenter> rendererWay(SDL_Renderer* renderer, const RendererNames& names) {
    std::string name = "the renderer";
    if (!names.sdl.empty())
        name += " (" + names.sdl + (names.gl.empty() ? "" : ": " + names.gl) + ")";
    return std::make_unique<RendererPresenter>(renderer, name);
}

}  // namespace

std::unique_ptr<Presenter> SdlWindow::openPresenter(PresentWay way) {
    if (way == PresentWay::renderer) {
        SDL_Renderer* renderer = makeRenderer(window_, true);
        if (!renderer) throw failure("cannot draw in the window");
        return rendererWay(renderer, namesOf(renderer));
    }
    // Before the window's first surface, or SDL backs it with a texture of an accelerated
    // renderer, which a software rasteriser counts as: the very redrawing of the whole window
    // the surface way is there to spare.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (way == PresentWay::automatic) {
        if (SDL_Renderer* renderer = makeRenderer(window_, false)) {
            const RendererNames names = namesOf(renderer);
            if (!drawsOnProcessor(names.sdl, names.gl)) return rendererWay(renderer, names);
            SDL_DestroyRenderer(renderer);  // a window has a renderer or a surface, not both
        }
    }
    if (auto surface = SurfacePresenter::open(window_)) return surface;
    if (way == PresentWay::surface) {
        addNotice(
            "--present surface: this display gives the window no surface; using the "
            "renderer");
    }
    SDL_Renderer* renderer = makeRenderer(window_, true);
    if (!renderer) throw failure("cannot draw in the window");
    return rendererWay(renderer, namesOf(renderer));
}

SdlWindow::SdlWindow(SdlVideo& video, const std::string& title, std::optional<int> scale,
                     bool fullscreen, PresentWay way)
    : video_(video) {
    // Full screen takes the whole display whatever the zoom; the zoom is then the size F11
    // goes back to, which must fit as well.
    WindowZoom zoom = startingZoom(scale, 0, {});
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         Framebuffer::width * zoom.scale, Framebuffer::height * zoom.scale, flags);
    if (!window_) throw failure("cannot open a window");

    // The frame a window manager puts round the window can be known only once it is up (and
    // some never tell). Where the title bar would leave the screen, the window shrinks to a
    // zoom that keeps it on.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!fullscreen && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
        const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        const WindowZoom framed = startingZoom(scale, display, {left + right, top + bottom});
        if (framed.scale < zoom.scale) {
            zoom = framed;
            SDL_SetWindowSize(window_, Framebuffer::width * zoom.scale,
                              Framebuffer::height * zoom.scale);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display));
        }
    }
    if (zoom.notice) addNotice(*zoom.notice);
    openedZoom_ = zoom.scale;

    try {
        presenter_ = openPresenter(way);
    } catch (...) {
        SDL_DestroyWindow(window_);
        throw;
    }
    // Only now: for OpenGL drawing SDL makes the window anew, under another X id.
    video_.watch(window_);

    SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
    presenter_.reset();
    SDL_DestroyWindow(window_);
}

void SdlWindow::addNotice(const std::string& line) {
    // Each printed as a line of its own, behind the program's name as the first one is.
    notice_ = notice_ ? *notice_ + "\nrymdduell: " + line : line;
}

void SdlWindow::show(const Framebuffer& picture, const std::vector<PixelRect>& changed) {
    presenter_->show(picture, changed);
}

void SdlWindow::repaint(const Framebuffer& picture) {
    presenter_->repaint(picture);
}

void SdlWindow::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::optional<int> SdlWindow::zoomChosen() const {
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0)
        return std::nullopt;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const int zoom = width / Framebuffer::width;
    const bool whole =
        zoom > 0 && width == zoom * Framebuffer::width && height == zoom * Framebuffer::height;
    if (!whole || zoom == openedZoom_) return std::nullopt;
    return zoom;
}

void SdlWindow::setTitle(const char* title) {
    SDL_SetWindowTitle(window_, title);
}

bool SdlWindow::gone() const {
    return video_.windowGone();
}

}  // namespace rymd
