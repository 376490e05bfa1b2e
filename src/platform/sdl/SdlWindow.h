#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/Framebuffer.h"
#include "platform/sdl/Presenter.h"
#include "platform/sdl/WindowSettings.h"

struct SDL_Window;

namespace rymd {

class SdlVideo;

// No window can be had: no display to open one on, or the display refused it.
struct WindowUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One window, showing the picture at the largest whole zoom its pixels allow, centred on
// black, through one of two ways (Presenter): SDL's renderer where it has a GPU to draw with,
// else the window's surface. SDL's video must be up for as long as the window lives.
class SdlWindow {
  public:
    // scale: the zoom in window units; the largest that fits the display when not given.
    SdlWindow(SdlVideo& video, const std::string& title, std::optional<int> scale, bool fullscreen,
              PresentWay way = PresentWay::automatic);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A new picture, differing from the one shown before only in `changed` (nothing, when
    // empty; but the renderer way presents anyway, as every frame always has).
    void show(const Framebuffer& picture, const std::vector<PixelRect>& changed);
    // The window drawn whole again: after it was uncovered, resized or toggled.
    void repaint(const Framebuffer& picture);
    // How the picture reaches the screen, for --stats.
    const std::string& presentedThrough() const { return presenter_->name(); }

    void toggleFullscreen();
    // The whole zoom the player resized the window to, when it is another than the one it
    // opened at; nothing in full screen, or at a size no whole zoom fills exactly.
    std::optional<int> zoomChosen() const;
    void setTitle(const char* title);

    // Another program destroyed the window: the game ends as if it had been closed.
    bool gone() const;

    // For the player, once: the zoom asked for did not fit the screen and was lowered, or
    // the way asked for cannot be had here. One line each.
    const std::optional<std::string>& notice() const { return notice_; }

  private:
    std::unique_ptr<Presenter> openPresenter(PresentWay way);
    void addNotice(const std::string& line);

    SdlVideo& video_;
    SDL_Window* window_;
    std::unique_ptr<Presenter> presenter_;  // gone before the window
    std::optional<std::string> notice_;
    int openedZoom_ = 1;
};

}  // namespace rymd
