#pragma once

#include <string_view>

namespace rymd {

// Whether SDL's renderer, as SDL_GetRendererInfo names it (and, for OpenGL, as the driver's
// GL_RENDERER names itself), draws on the processor: SDL's own software renderer, or OpenGL
// on a software rasteriser, as on machines with no working GPU driver, virtual machines and
// remote desktops. There a window surface that is sent only where the picture changed costs
// a small part of what the renderer's redrawing the whole window every frame does.
bool drawsOnProcessor(std::string_view rendererName, std::string_view glRenderer);

}  // namespace rymd
