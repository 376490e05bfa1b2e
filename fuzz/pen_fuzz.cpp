// The draw pen on any bytes. Each line of the input is one draw string, run in turn on the
// same pen, as the game sends colour, angle, placement and shape one string at a time. No
// input may crash it, write outside the picture (ASan and the library's bounds checks stop
// that), run long, or leave the pen anywhere but near the screen. A second pen reads every
// string with blanks behind, which mean nothing to the notation but make it too long for the
// pen's cache of shapes: found or read, both pens must end up alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "screen/DrawPen.h"

namespace {

// As far as a position may get: the pen holds numbers at penLimit, and one relative move on top
// of a held position reaches at most twice that.
constexpr int farthest = 2 * rymd::penLimit;

void require(bool holds, const char* what, const rymd::DrawPen& pen) {
    if (holds) return;
    std::fprintf(stderr, "pen broken: %s (x %d, y %d, colour %d, angle %d)\n", what, pen.x(),
                 pen.y(), pen.colour(), pen.angle());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // On the heap, so that ASan keeps guard zones on both sides of the picture.
    static const auto fb = std::make_unique<rymd::Framebuffer>();
    static const auto readFb = std::make_unique<rymd::Framebuffer>();
    rymd::DrawPen pen, read;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view commands = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        pen.run(*fb, commands);
        read.run(*readFb,
                 std::string(commands) + std::string(rymd::DrawProgramCache::longest + 1, ' '));
        require(pen.x() == read.x() && pen.y() == read.y() && pen.colour() == read.colour() &&
                    pen.angle() == read.angle(),
                "a string found in the cache left the pen unlike reading it", pen);
        require(pen.x() >= -farthest && pen.x() <= farthest, "x out of bounds", pen);
        require(pen.y() >= -farthest && pen.y() <= farthest, "y out of bounds", pen);
        require(pen.colour() <= 15, "colour beyond the palette", pen);
        require(pen.angle() > -360 && pen.angle() < 360, "angle beyond one turn", pen);
    }
    return 0;
}
