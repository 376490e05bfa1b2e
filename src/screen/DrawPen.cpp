#include "screen/DrawPen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "screen/Numbers.h"
#include "screen/Raster.h"

namespace rymd {
namespace {

// Numbers and positions are held far beyond the screen yet far from overflow; lines clip
// exactly however long they are, so no picture the game can make is changed by this.
constexpr std::int64_t limit = 1 << 24;

std::int64_t saturate(std::int64_t v) {
    return std::clamp(v, -limit, limit);
}

// The command letters and digits are plain ASCII whatever the locale, and these run for every
// character of every string the renderer sends, so they stay inline.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// llround, halves away from zero, without a call into the maths library for every stroke.
// Exact for the pen's values, which stay far inside 2^52: the cast truncates and the rest is
// an exact difference.
std::int64_t roundHalfAway(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    const double rest = v - static_cast<double>(whole);
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

struct Number {
    std::int64_t value;
    bool signedForm;  // written with an explicit + or -
};

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool done() const { return pos_ >= text_.size(); }
    char take() { return text_[pos_++]; }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    }

    bool takeIf(char wanted) {
        skipBlanks();
        if (pos_ < text_.size() && upper(text_[pos_]) == wanted) {
            ++pos_;
            return true;
        }
        return false;
    }

    // An optional sign and a run of digits. Without a digit nothing is consumed, so the
    // character that stopped the number is read again as a command.
    std::optional<Number> number() {
        skipBlanks();
        std::size_t at = pos_;
        bool negative = false, signedForm = false;
        if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) {
            negative = text_[at] == '-';
            signedForm = true;
            ++at;
        }
        if (at >= text_.size() || !isDigit(text_[at])) {
            return std::nullopt;
        }
        std::int64_t value = 0;
        while (at < text_.size() && isDigit(text_[at])) {
            value = std::min(value * 10 + (text_[at] - '0'), limit);
            ++at;
        }
        pos_ = at;
        return Number{negative ? -value : value, signedForm};
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The cosine and sine of every whole angle within one turn either way, worked out once: the
// renderer turns the pen before every shape it draws.
struct Turn {
    double cos, sin;
};

const Turn& turnOf(int degrees) {
    constexpr int most = 359;
    static const std::array<Turn, 2 * most + 1> turns = [] {
        std::array<Turn, 2 * most + 1> table{};
        // Snap the exact quarter turns so that upright and sideways shapes have no rounding.
        auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
        for (int a = -most; a <= most; ++a) {
            const double radians = a * std::numbers::pi / 180.0;
            table[a + most] = {snap(std::cos(radians)), snap(std::sin(radians))};
        }
        return table;
    }();
    return turns[degrees + most];
}

struct Step {
    int dx, dy;
};

std::optional<Step> directionOf(char command) {
    switch (command) {
        case 'U':
            return Step{0, -1};
        case 'D':
            return Step{0, 1};
        case 'L':
            return Step{-1, 0};
        case 'R':
            return Step{1, 0};
        case 'E':
            return Step{1, -1};
        case 'F':
            return Step{1, 1};
        case 'G':
            return Step{-1, 1};
        case 'H':
            return Step{-1, -1};
        default:
            return std::nullopt;
    }
}

}  // namespace

void DrawPen::setAngle(int degrees) {
    // A whole turn changes nothing, so the angle is kept within one turn either way.
    angle_ = degrees % 360;
    const Turn& turn = turnOf(angle_);
    cos_ = turn.cos;
    sin_ = turn.sin;
}

void DrawPen::moveTo(Framebuffer& fb, std::int64_t x, std::int64_t y, bool draw) {
    const int nx = static_cast<int>(saturate(x));
    const int ny = static_cast<int>(saturate(y));
    if (draw) drawLine(fb, x_, y_, nx, ny, colour_);
    x_ = nx;
    y_ = ny;
}

void DrawPen::run(Framebuffer& fb, std::string_view commands) {
    Reader in(commands);
    bool blank = false;  // a B prefix waits for the next move
    while (!in.done()) {
        const char command = upper(in.take());
        if (command == 'B') {
            blank = true;
        } else if (const auto step = directionOf(command)) {
            const auto n = in.number();
            if (!n) continue;
            const double length = static_cast<double>(n->value);
            const double dx = step->dx * cos_ + step->dy * sin_;
            const double dy = -step->dx * sin_ + step->dy * cos_;
            moveTo(fb, x_ + roundHalfAway(dx * length), y_ + roundHalfAway(dy * length), !blank);
            blank = false;
        } else if (command == 'M') {
            const auto first = in.number();
            if (!first || !in.takeIf(',')) continue;
            const auto second = in.number();
            if (!second) continue;
            if (first->signedForm) {
                moveTo(fb, x_ + first->value, y_ + second->value, !blank);
            } else {
                moveTo(fb, first->value, second->value, !blank);
            }
            blank = false;
        } else if (command == 'C') {
            if (const auto n = in.number(); n && n->value >= 0 && n->value <= 15) {
                colour_ = static_cast<std::uint8_t>(n->value);
            }
        } else if (command == 'T') {
            if (!in.takeIf('A')) continue;
            if (const auto n = in.number()) setAngle(static_cast<int>(n->value % 360));
        }
        // Blanks, unknown letters and stray characters are skipped.
    }
}

std::string placePenText(int x, int y) {
    // Appended into one string: this is built for every shape of every frame.
    std::string text = x >= 0 ? "BM" : "BM 0,";
    if (x >= 0) {
        text += numberText(x);
        text += ',';
        text += numberText(y);
    } else {
        text += numberText(y);
        text += " BM";
        text += numberText(x);
        text += ",+0";
    }
    return text;
}

}  // namespace rymd
