#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/Framebuffer.h"

namespace rymd {

// What the window lays over the game's picture and never into it: "Paus", the controls. The
// game's picture stays as the game drew it, so a screenshot, a clip or a recording never holds
// any of it; the window shows a copy with the box drawn on, in the game's own font.
struct OverlayText {
    std::vector<std::string> lines;  // code page 437, as the font draws; the first a heading
    bool empty() const { return lines.empty(); }
};

// `picture` with `text` in a framed black box at its centre, into `out`. Lines wider than the
// picture are cut at its edge.
void drawOverlay(const Framebuffer& picture, const OverlayText& text, Framebuffer& out);

// The box's place on the picture, for the tests and for drawing.
struct OverlayPlace {
    int x = 0, y = 0, w = 0, h = 0;
};
OverlayPlace overlayPlace(const OverlayText& text);

// UTF-8 as the font's code page 437: the Swedish letters å ä ö Å Ä Ö and é become their
// characters, anything else outside ASCII a '?'.
std::string codePage437(std::string_view utf8);

}  // namespace rymd
