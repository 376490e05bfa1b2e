/*
 * Turns chosen regions of a picture into text and holds that text against a stored file, or writes
 * the file from it when the environment asks. expectGolden joins the regions' text through
 * regionText, which takes each pixel through digit, and then scans the whole picture for lit
 * pixels no region covers. That scan runs after an update too, so rewriting the file cannot hide a
 * stray pixel.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace rymd::test {
namespace {

std::string goldenPath(const std::string& name) {
    return std::string(RYMD_GOLDEN_DIR) + "/" + name + ".txt";
}

// Only the low four bits pick the character, and 0 has its own sign, so a '0' can only come from a
// non-zero index such as 16.
char digit(std::uint8_t colour) {
    return colour == 0 ? '.' : "0123456789abcdef"[colour & 15];
}

bool inside(const std::vector<Region>& regions, int x, int y) {
    for (const Region& r : regions) {
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    }
    return false;
}

}  // namespace

std::string regionText(const Framebuffer& picture, const Region& region) {
    std::string text;
    for (int y = region.y; y < region.y + region.height; ++y) {
        for (int x = region.x; x < region.x + region.width; ++x) {
            // A place off the picture becomes a space and is never read, so rows keep the region's
            // full width.
            text += Framebuffer::contains(x, y) ? digit(picture.at(x, y)) : ' ';
        }
        text += '\n';
    }
    return text;
}

int litPixels(const Framebuffer& picture) {
    int lit = 0;
    for (const auto p : picture.pixels) lit += p != 0;
    return lit;
}

void expectGolden(const Framebuffer& picture, const std::string& name,
                  const std::vector<Region>& regions) {
    std::string actual;
    for (const Region& r : regions) {
        actual += "region " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                  std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
        actual += regionText(picture, r);
    }

    const char* update = std::getenv("RYMD_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(goldenPath(name)) << actual;
    } else {
        std::ifstream in(goldenPath(name));
        // A failed ASSERT_TRUE returns from this function, so a missing file also skips the stray
        // scan.
        ASSERT_TRUE(in) << "no golden image " << goldenPath(name)
                        << " (run the tests with RYMD_UPDATE_GOLDEN=1 to make it)";
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(expected.str(), actual) << "picture differs from golden image " << name;
    }

    int strays = 0;
    std::string firstStray;
    for (int y = 0; y < Framebuffer::height; ++y) {
        for (int x = 0; x < Framebuffer::width; ++x) {
            if (picture.at(x, y) != 0 && !inside(regions, x, y)) {
                if (strays++ == 0) firstStray = std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    EXPECT_EQ(strays, 0) << "pixels lit outside the golden regions, the first at " << firstStray;
}

}  // namespace rymd::test
