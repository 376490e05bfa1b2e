#pragma once

#include <cstdint>

#include "machine/Framebuffer.h"

namespace rymd {

// A rectangle of the picture, [left, right) x [top, bottom); empty when nothing changed.
struct PictureArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
};

// The part of `now` that differs from `was`, the picture last handed to the page; all of it
// when there is none. The page then copies and paints only that part: a frame of play changes
// a few ships' worth of pixels, not 300,000.
PictureArea changedArea(const Framebuffer* was, const Framebuffer& now);

// That part of the picture into the canvas's RGBA words (a whole 640 x 480 of them).
void expandArea(const Framebuffer& picture, PictureArea area, std::uint32_t* rgba);

}  // namespace rymd
