#pragma once

#include <optional>
#include <string>

#include "machine/Framebuffer.h"

namespace rymd {

// The picture as the bytes of a 640 x 480 RGB PNG, every colour exactly the palette's. Made in
// memory, so writing it out is the one file-writing path every other output takes. Nothing
// only when memory ran out.
std::optional<std::string> pngOf(const Framebuffer& picture);

}  // namespace rymd
