#include "screen/LoneCommand.h"

#include "screen/Ascii.h"

namespace rymd {
namespace {

// Reads the one-command texts of readLoneCommand, and nothing looser: whatever it refuses is
// read by DrawStringReader, so it need not know every way of writing a command. It is not the
// reader's own number reading, which holds every digit to the pen's limit and keeps note of
// the sign's form: work these short numbers never need, done two dozen times a frame.
class LoneCommandScanner {
  public:
    explicit LoneCommandScanner(std::string_view text)
        : at_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() const { return at_ == end_; }

    bool letter(char wanted) {
        if (at_ == end_ || upper(*at_) != wanted) return false;
        ++at_;
        return true;
    }

    bool comma() {
        skipBlanks();
        if (at_ == end_ || *at_ != ',') return false;
        ++at_;
        return true;
    }

    // Blanks, a sign where one may stand, and one to six digits.
    std::optional<std::int32_t> number(bool signAllowed) {
        skipBlanks();
        bool negative = false;
        if (signAllowed && at_ != end_ && (*at_ == '+' || *at_ == '-')) {
            negative = *at_ == '-';
            ++at_;
        }
        constexpr int mostDigits = 6;
        std::int32_t value = 0;
        int digits = 0;
        for (; at_ != end_ && isDigit(*at_); ++at_) {
            // Longer numbers are the reader's to hold at the pen's limit.
            if (++digits > mostDigits) return std::nullopt;
            value = value * 10 + (*at_ - '0');
        }
        if (digits == 0) return std::nullopt;
        return negative ? -value : value;
    }

  private:
    void skipBlanks() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\t')) ++at_;
    }

    const char* at_;
    const char* end_;
};

}  // namespace

std::optional<LoneCommand> readLoneCommand(std::string_view text) {
    using Kind = LoneCommand::Kind;
    LoneCommandScanner in(text);
    if (in.letter('C')) {
        // A colour beyond the palette is left to the reader, which ignores it.
        const auto colour = in.number(false);
        if (colour && *colour <= 15 && in.atEnd()) return LoneCommand{Kind::colour, *colour, 0};
    } else if (in.letter('T')) {
        if (!in.letter('A')) return std::nullopt;
        const auto angle = in.number(true);
        if (angle && in.atEnd()) return LoneCommand{Kind::turn, *angle % 360, 0};
    } else if (in.letter('B')) {
        // Without a sign on x the move is to the point; with one it is a step, left to the
        // reader.
        if (!in.letter('M')) return std::nullopt;
        const auto x = in.number(false);
        if (!x || !in.comma()) return std::nullopt;
        const auto y = in.number(true);
        if (y && in.atEnd()) return LoneCommand{Kind::place, *x, *y};
    }
    return std::nullopt;
}

}  // namespace rymd
