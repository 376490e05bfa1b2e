#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "screen/Framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace rymd {

class SdlVideo;

// No window can be had: no display to open one on, or the display refused it.
struct WindowUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The title players see, naming every key they need.
extern const char* const windowTitle;

// One window with one streaming texture of the picture's own size. The picture is expanded
// through the palette straight into the texture, then drawn at the largest whole zoom the
// window's pixels allow. SDL's video must be up for as long as the window lives.
class SdlWindow {
  public:
    // scale: the zoom in window units; the largest that fits the display when not given.
    SdlWindow(SdlVideo& video, std::optional<int> scale, bool fullscreen);

    // Puts the picture into the texture and shows it.
    void show(const Framebuffer& picture);
    // Shows what the texture holds again: after the window was uncovered, resized or toggled.
    void repaint();

    void toggleFullscreen();
    void setTitle(const char* title);

    // Another program destroyed the window: the game ends as if it had been closed.
    bool gone() const;

    // For the player, once: the zoom asked for did not fit the screen and was lowered.
    const std::optional<std::string>& notice() const { return notice_; }

  private:
    struct Destroy {
        void operator()(SDL_Window* window) const;
        void operator()(SDL_Renderer* renderer) const;
        void operator()(SDL_Texture* texture) const;
    };

    SdlVideo& video_;
    // Members go in reverse order: the texture first, the window last.
    std::unique_ptr<SDL_Window, Destroy> window_;
    std::unique_ptr<SDL_Renderer, Destroy> renderer_;
    std::unique_ptr<SDL_Texture, Destroy> texture_;
    std::optional<std::string> notice_;
};

}  // namespace rymd
