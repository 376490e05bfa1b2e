/*
 * Builds the quotation byte by byte, so the limit counts bytes of the text before escaping, and an
 * escaped byte takes four characters.
 */
#include "platform/common/QuotedInput.h"

#include <cstdio>

namespace rymd {

std::string quotedInput(std::string_view text, std::size_t limit) {
    std::string out = "'";
    for (const char c : text.substr(0, limit)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            // The value is unsigned, so 0xC3 prints as \xC3 and not sign-extended.
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    out += '\'';
    if (text.size() > limit) {
        out += "... (cut, " + std::to_string(text.size()) + " characters in all)";
    }
    return out;
}

}  // namespace rymd
