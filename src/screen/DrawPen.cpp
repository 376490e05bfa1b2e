#include "screen/DrawPen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "screen/Raster.h"

namespace rymd {
namespace {

constexpr std::int64_t limit = penLimit;

int saturate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -limit, limit));
}

}  // namespace

void DrawPen::run(Framebuffer& fb, std::string_view commands) {
    if (DrawProgramCache::holds(commands)) {
        const DrawProgramCache::Program program = cache_.find(commands, angle_);
        // The game's shapes are drawn near the screen and never come near the limit, so their
        // positions need no clamping; what might is clamped as always.
        if (std::max(std::abs(x_), std::abs(y_)) <= penLimit - program.reach) {
            carryOut<false>(fb, program.ops);
        } else {
            carryOut<true>(fb, program.ops);
        }
        angle_ = program.endAngle;
        return;
    }
    // Everything else is read a piece at a time: the ops are the same either way, and so is
    // every pixel.
    DrawStringReader reader(commands, angle_);
    std::array<PenOp, 16> ops;
    while (!reader.done()) carryOut<true>(fb, std::span(ops).first(reader.read(ops)));
    angle_ = reader.angle();
}

template <bool clamped>
void DrawPen::carryOut(Framebuffer& fb, std::span<const PenOp> ops) {
    // Held in locals: the compiler cannot tell that drawing leaves the pen alone.
    int x = x_, y = y_;
    std::uint8_t colour = colour_;
    for (const PenOp& op : ops) {
        if (op.kind == PenOp::Kind::colour) {
            colour = static_cast<std::uint8_t>(op.x);
            continue;
        }
        const bool relative = op.kind == PenOp::Kind::step;
        int nx = 0, ny = 0;
        if constexpr (clamped) {
            nx = saturate(std::int64_t{relative ? x : 0} + op.x);
            ny = saturate(std::int64_t{relative ? y : 0} + op.y);
        } else {
            nx = (relative ? x : 0) + op.x;
            ny = (relative ? y : 0) + op.y;
        }
        if (op.draw) drawLine(fb, x, y, nx, ny, colour);
        x = nx;
        y = ny;
    }
    x_ = x;
    y_ = y;
    colour_ = colour;
}

std::string placePenText(int x, int y) {
    // Written in place and made a string once: this is built for every shape of every frame.
    // The numbers are written as numberText writes them, a blank before one without a sign.
    constexpr std::size_t room = 48;  // the longest: 8 characters and two of 11 at most
    char text[room];
    std::size_t length = 0;
    const auto put = [&](std::string_view part) {
        part.copy(text + length, part.size());
        length += part.size();
    };
    const auto number = [&](int value) {
        if (value >= 0) put(" ");
        length =
            static_cast<std::size_t>(std::to_chars(text + length, text + room, value).ptr - text);
    };
    if (x >= 0) {
        put("BM");
        number(x);
        put(",");
        number(y);
    } else {
        put("BM 0,");
        number(y);
        put(" BM");
        number(x);
        put(",+0");
    }
    return std::string(text, length);
}

}  // namespace rymd
