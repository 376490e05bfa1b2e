/*
 * Draws a centred, framed text box on a copy of the picture, and converts UTF-8 into the
 * single-byte characters that box expects. The box is sized from the line lengths in bytes, one
 * cell per byte, so text has to be converted before it is placed in the overlay. Drawing goes from
 * back to front: picture, frame, box, text, then the frame's sides again.
 */
#include "platform/sdl/PictureOverlay.h"

#include <algorithm>
#include <cstdint>

#include "screen/TextCell.h"

namespace rymd {
namespace {

constexpr int paddingX = 16;
constexpr int paddingY = 10;
constexpr int frame = 2;
constexpr std::uint8_t boxColour = 0;
constexpr std::uint8_t frameColour = 7;
constexpr std::uint8_t headingColour = 14;
constexpr std::uint8_t textColour = 15;

void fill(Framebuffer& out, int x, int y, int w, int h, std::uint8_t colour) {
    // Clipped to the picture on all four sides, since the pixels are one flat array and a row
    // running over would spill into the next.
    const int left = std::max(x, 0), right = std::min(x + w, Framebuffer::width);
    const int top = std::max(y, 0), bottom = std::min(y + h, Framebuffer::height);
    for (int row = top; row < bottom; ++row) {
        std::fill_n(out.pixels.begin() + row * Framebuffer::width + left, std::max(right - left, 0),
                    colour);
    }
}

void drawLine(Framebuffer& out, const std::string& line, int x, int y, std::uint8_t colour) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Through unsigned char, so that codes from 0x80 up, such as the Swedish letters, do not
        // turn negative where char is signed.
        paintGlyph(out, x + static_cast<int>(i) * cellWidth, y, static_cast<unsigned char>(line[i]),
                   colour);
    }
}

}  // namespace

OverlayPlace overlayPlace(const OverlayText& text) {
    std::size_t widest = 0;
    for (const std::string& line : text.lines) widest = std::max(widest, line.size());
    // Capped at the picture's size, which keeps the centring offsets below from going negative.
    const int w = std::min(static_cast<int>(widest) * cellWidth + 2 * paddingX, Framebuffer::width);
    const int h = std::min(static_cast<int>(text.lines.size()) * cellHeight + 2 * paddingY,
                           Framebuffer::height);
    return {(Framebuffer::width - w) / 2, (Framebuffer::height - h) / 2, w, h};
}

void drawOverlay(const Framebuffer& picture, const OverlayText& text, Framebuffer& out) {
    // Copied before the empty check, so without text the output is still the current picture and
    // no old box lingers.
    out.pixels = picture.pixels;
    if (text.empty()) return;
    const OverlayPlace box = overlayPlace(text);
    fill(out, box.x, box.y, box.w, box.h, frameColour);
    // Painted over the first fill, leaving a border of the frame's thickness showing.
    fill(out, box.x + frame, box.y + frame, box.w - 2 * frame, box.h - 2 * frame, boxColour);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        drawLine(out, text.lines[i], box.x + paddingX,
                 box.y + paddingY + static_cast<int>(i) * cellHeight,
                 i == 0 ? headingColour : textColour);
    }
    // Text cut at the frame rather than over it.
    fill(out, box.x, box.y, frame, box.h, frameColour);
    fill(out, box.x + box.w - frame, box.y, frame, box.h, frameColour);
}

std::string codePage437(std::string_view utf8) {
    struct Letter {
        std::string_view utf8;
        char code;
    };
    static constexpr Letter letters[] = {
        {"å", '\x86'}, {"ä", '\x84'}, {"ö", '\x94'}, {"Å", '\x8F'},
        {"Ä", '\x8E'}, {"Ö", '\x99'}, {"é", '\x82'},
    };
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        const Letter* found = nullptr;
        for (const Letter& letter : letters) {
            // Near the end substr returns only the bytes left, so a letter cut short matches
            // nothing and becomes a '?'.
            if (utf8.substr(i, letter.utf8.size()) == letter.utf8) found = &letter;
        }
        if (found) {
            out += found->code;
            i += found->utf8.size();
            continue;
        }
        // One '?' for the whole of an unknown character: its lead byte and continuations.
        out += '?';
        // The lead byte is skipped unconditionally, so the loop advances even on a stray
        // continuation byte. A three-byte "€" thus gives a single '?'.
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

}  // namespace rymd
