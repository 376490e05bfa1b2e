#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/Framebuffer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define RYMD_PRESENT_SSSE3 1
#endif

namespace rymd {

// The palette as 32-bit 0x00RRGGBB words, the layout of an XRGB8888 streaming texture.
inline constexpr std::array<std::uint32_t, 16> xrgbPalette = [] {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] =
            std::uint32_t{palette[i].r} << 16 | std::uint32_t{palette[i].g} << 8 | palette[i].b;
    }
    return words;
}();

// The palette as the words a canvas's RGBA bytes make on a little-endian machine (WebAssembly
// is one): red in the low byte, then green and blue, alpha opaque.
inline constexpr std::array<std::uint32_t, 16> rgbaPalette = [] {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = 0xFF000000u | std::uint32_t{palette[i].b} << 16 |
                   std::uint32_t{palette[i].g} << 8 | palette[i].r;
    }
    return words;
}();

// One word a pixel through the table. Only the low four bits of an index name a colour, so
// no byte can read outside the palette.
inline void expandToXrgbPortable(const std::uint8_t* in, std::uint32_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = xrgbPalette[in[i] & 15];
}

#ifdef RYMD_PRESENT_SSSE3
// Sixteen pixels at a time: with only sixteen colours, each channel of sixteen pixels is one
// byte shuffle of that channel's sixteen values, and two rounds of interleaving make words.
// The table walk above costs five times a plain copy of its result; this costs about as
// much as the copy.
__attribute__((target("ssse3"))) inline void expandToXrgbSsse3(const std::uint8_t* in,
                                                               std::uint32_t* out,
                                                               std::size_t count) {
    alignas(16) std::uint8_t channel[3][16];
    for (int i = 0; i < 16; ++i) {
        channel[0][i] = palette[i].b;
        channel[1][i] = palette[i].g;
        channel[2][i] = palette[i].r;
    }
    const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[0]));
    const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[1]));
    const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[2]));
    const __m128i lowNibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i index =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), lowNibble);
        const __m128i b = _mm_shuffle_epi8(blue, index);
        const __m128i g = _mm_shuffle_epi8(green, index);
        const __m128i r = _mm_shuffle_epi8(red, index);
        const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
        const __m128i r0Low = _mm_unpacklo_epi8(r, zero), r0High = _mm_unpackhi_epi8(r, zero);
        auto* to = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(to, _mm_unpacklo_epi16(bgLow, r0Low));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(bgLow, r0Low));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(bgHigh, r0High));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(bgHigh, r0High));
    }
    expandToXrgbPortable(in + i, out + i, count - i);
}
#endif

// Expands the indexed picture into 32-bit rows `pitch` bytes apart (a texture's rows may be
// padded): what a window does once a frame before handing the picture to the display.
inline void expandToXrgb(const Framebuffer& picture, void* out, std::size_t pitch) {
#ifdef RYMD_PRESENT_SSSE3
    static const bool shuffles = __builtin_cpu_supports("ssse3");
#endif
    auto* row = static_cast<unsigned char*>(out);
    for (int y = 0; y < Framebuffer::height; ++y, row += pitch) {
        const std::uint8_t* in = picture.pixels.data() + y * Framebuffer::width;
        auto* words = reinterpret_cast<std::uint32_t*>(row);
#ifdef RYMD_PRESENT_SSSE3
        if (shuffles) {
            expandToXrgbSsse3(in, words, Framebuffer::width);
            continue;
        }
#endif
        expandToXrgbPortable(in, words, Framebuffer::width);
    }
}

// The same into a tightly packed buffer of width x height words.
inline void expandToXrgb(const Framebuffer& picture, std::uint32_t* out) {
    expandToXrgb(picture, out, Framebuffer::width * sizeof(std::uint32_t));
}

// The picture as a canvas's ImageData holds it, width x height words. A browser draws a frame
// from it at most once a tick, so the plain table walk is fast enough.
inline void expandToRgba(const Framebuffer& picture, std::uint32_t* out) {
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        out[i] = rgbaPalette[picture.pixels[i] & 15];
    }
}

}  // namespace rymd
