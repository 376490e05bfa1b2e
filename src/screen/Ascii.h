#pragma once

namespace rymd {

// The pen's command letters and digits are plain ASCII whatever the locale, and these run for
// every character of every draw string, so they stay inline rather than call the C library.
inline char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace rymd
