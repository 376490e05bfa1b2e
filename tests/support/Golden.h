#pragma once

#include <string>
#include <vector>

#include "machine/Framebuffer.h"

namespace rymd::test {

struct Region {
    int x, y, width, height;
};

// Compares the picture with tests/golden/<name>.txt exactly: each region as rows of colour
// digits ('.' black, 1 to f the colour numbers), and every pixel outside the regions black.
// With RYMD_UPDATE_GOLDEN=1 in the environment the file is written from the picture instead,
// to be looked at and committed.
void expectGolden(const Framebuffer& picture, const std::string& name,
                  const std::vector<Region>& regions);

// The pixels of one region in the golden notation, for messages and small inline goldens.
std::string regionText(const Framebuffer& picture, const Region& region);

// Number of pixels that are not black.
int litPixels(const Framebuffer& picture);

}  // namespace rymd::test
