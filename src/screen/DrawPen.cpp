#include "screen/DrawPen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "screen/LoneCommand.h"
#include "screen/Raster.h"

namespace rymd {
namespace {

constexpr std::int64_t limit = penLimit;

int saturate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -limit, limit));
}

// The renderer's texts, written in place and made a string once, as they are built for every
// shape of every frame. The numbers are written as numberText writes them, a blank before one
// without a sign.
class PenText {
  public:
    void put(std::string_view part) {
        part.copy(text_ + length_, part.size());
        length_ += part.size();
    }
    void number(int value) {
        if (value >= 0) put(" ");
        const char* const end = std::to_chars(text_ + length_, text_ + room, value).ptr;
        length_ = static_cast<std::size_t>(end - text_);
    }
    std::string str() const { return std::string(text_, length_); }

  private:
    static constexpr std::size_t room = 48;  // the longest: 8 characters and two of 11 at most
    char text_[room];
    std::size_t length_ = 0;
};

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
    // The renderer's one-command texts are all shorter than the texts the cache holds, so a
    // shape is not looked at twice; a longer one-command text is found in the cache just as well.
    if (const auto lone = readLoneCommand(commands)) {
        switch (lone->kind) {
            case LoneCommand::Kind::colour:
                colour_ = static_cast<std::uint8_t>(lone->x);
                break;
            case LoneCommand::Kind::turn:
                angle_ = lone->x;
                break;
            case LoneCommand::Kind::place:
                x_ = lone->x;
                y_ = lone->y;
                break;
        }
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
    PenText text;
    if (x >= 0) {
        text.put("BM");
        text.number(x);
        text.put(",");
        text.number(y);
    } else {
        text.put("BM 0,");
        text.number(y);
        text.put(" BM");
        text.number(x);
        text.put(",+0");
    }
    return text.str();
}

std::string turnPenText(int degrees) {
    PenText text;
    text.put("Ta");
    text.number(degrees);
    return text.str();
}

}  // namespace rymd
