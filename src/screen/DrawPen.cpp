#include "screen/DrawPen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/Numbers.h"
#include "screen/Raster.h"

namespace rymd {
namespace {

int saturate(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -std::int64_t{penLimit}, std::int64_t{penLimit}));
}

// The renderer's texts, written in place and made a string once, as they are built for every
// shape of every frame. Numbers are written by the game's own number writer.
class PenText {
  public:
    void put(std::string_view part) {
        part.copy(text_ + length_, part.size());
        length_ += part.size();
    }
    void number(int value) {
        length_ = static_cast<std::size_t>(putNumberText(text_ + length_, value) - text_);
    }
    std::string str() const { return std::string(text_, length_); }

  private:
    // The longest: "BM 0," " BM" ",+0" and two numbers.
    static constexpr std::size_t room = 11 + 2 * numberTextRoom;
    char text_[room];
    std::size_t length_ = 0;
};

}  // namespace

void DrawPen::run(Framebuffer& fb, std::string_view commands) {
    if (!DrawProgramCache::holds(commands)) {
        // Longer than any shape: read and carried out a piece at a time.
        DrawStringReader reader(commands, angle_);
        std::array<PenOp, 16> ops;
        while (!reader.done()) carryOut(fb, std::span(ops).first(reader.read(ops)));
        angle_ = reader.angle();
        return;
    }
    const DrawProgramCache::Program program = cache_.programOf(commands, angle_);
    carryOut(fb, program.ops);
    angle_ = program.endAngle;
}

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
        const int nx = saturate(std::int64_t{relative ? x : 0} + op.x);
        const int ny = saturate(std::int64_t{relative ? y : 0} + op.y);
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
