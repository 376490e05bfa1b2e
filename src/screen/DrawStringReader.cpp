#include "screen/DrawStringReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "screen/Ascii.h"

namespace rymd {
namespace {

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
    Reader(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}

    bool done() const { return pos_ >= text_.size(); }
    std::size_t pos() const { return pos_; }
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
            value = std::min(value * 10 + (text_[at] - '0'), std::int64_t{penLimit});
            ++at;
        }
        pos_ = at;
        return Number{negative ? -value : value, signedForm};
    }

  private:
    std::string_view text_;
    std::size_t pos_;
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

PenOp moveOp(PenOp::Kind kind, std::int64_t x, std::int64_t y, bool draw) {
    // Within penLimit * sqrt(2) either way, so the narrowing is exact (see penLimit).
    return {kind, draw, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

}  // namespace

DrawStringReader::DrawStringReader(std::string_view text, int angle)
    : text_(text), angle_(angle), cos_(turnOf(angle).cos), sin_(turnOf(angle).sin) {}

std::size_t DrawStringReader::read(std::span<PenOp> out) {
    Reader in(text_, pos_);
    std::size_t count = 0;
    while (count < out.size() && !in.done()) {
        const char command = upper(in.take());
        if (command == 'B') {
            blank_ = true;
        } else if (const auto step = directionOf(command)) {
            const auto n = in.number();
            if (!n) continue;
            const double length = static_cast<double>(n->value);
            const double dx = step->dx * cos_ + step->dy * sin_;
            const double dy = -step->dx * sin_ + step->dy * cos_;
            out[count++] = moveOp(PenOp::Kind::step, roundHalfAway(dx * length),
                                  roundHalfAway(dy * length), !blank_);
            blank_ = false;
        } else if (command == 'M') {
            const auto first = in.number();
            if (!first || !in.takeIf(',')) continue;
            const auto second = in.number();
            if (!second) continue;
            // A sign on x makes the move relative, and relative moves are never turned.
            const auto kind = first->signedForm ? PenOp::Kind::step : PenOp::Kind::place;
            out[count++] = moveOp(kind, first->value, second->value, !blank_);
            blank_ = false;
        } else if (command == 'C') {
            if (const auto n = in.number(); n && n->value >= 0 && n->value <= 15) {
                out[count++] = {PenOp::Kind::colour, false, static_cast<std::int32_t>(n->value), 0};
            }
        } else if (command == 'T') {
            if (!in.takeIf('A')) continue;
            if (const auto n = in.number()) {
                // A whole turn changes nothing, so the angle is kept within one turn either way.
                angle_ = static_cast<int>(n->value % 360);
                cos_ = turnOf(angle_).cos;
                sin_ = turnOf(angle_).sin;
            }
        }
        // Blanks, unknown letters and stray characters are skipped.
    }
    pos_ = in.pos();
    return count;
}

}  // namespace rymd
