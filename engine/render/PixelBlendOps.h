#pragma once

// The per-pixel arithmetic shared by the blending routines: one place for the rounding every
// path must agree on.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelBlend.h"

namespace Engine::PixelBlend::Ops {

// Red and blue, then alpha and green, as two 16-bit lanes each: one multiply scales two channels.
constexpr uint32_t kLanes = 0x00FF00FFu;

// Every channel times k / 255, rounded.
inline uint32_t Scale(uint32_t p, uint32_t k) {
    uint32_t rb = (p & kLanes) * k + 0x00800080u;
    uint32_t ag = ((p >> 8) & kLanes) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
    return rb | ag;
}

inline uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Premultiplied source over the destination.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t alpha = src >> 24;
    if (alpha == 255) return src;
    if (alpha == 0) return dst;
    return src + Scale(dst, 255 - alpha);
}

// A premultiplied pixel under a tint.
struct Tinter {
    uint32_t r, g, b, a;
    bool white;
    explicit Tinter(PixelTint t)
        : r(Mul255(t.r, t.a)), g(Mul255(t.g, t.a)), b(Mul255(t.b, t.a)), a(t.a), white(t.White()) {}
    uint32_t operator()(uint32_t p) const {
        if (white) return a == 255 ? p : Scale(p, a);
        return (Mul255(p >> 24, a) << 24) | (Mul255((p >> 16) & 0xFF, r) << 16) | (Mul255((p >> 8) & 0xFF, g) << 8) |
               Mul255(p & 0xFF, b);
    }
};

// Weights 0-256: p0 * (256 - f) + p1 * f, per channel.
inline uint32_t Lerp(uint32_t p0, uint32_t p1, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p0 & kLanes) * g + (p1 & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((p0 >> 8) & kLanes) * g + ((p1 >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

#if defined(__SSE2__)
// Four pixels at a time with the very arithmetic of the functions above, channel for channel,
// so a pixel comes out the same whichever of the two paths a clip sends it down.
struct Wide {
    // Channels 0-255 times factors 0-255, / 255 rounded exactly as Mul255 rounds: for every
    // product p of two such numbers (p + 128) * 257 >> 16 is Mul255's value (all 65536 pairs
    // checked), one multiply instead of two shifts and an add.
    static __m128i Mul(__m128i x, __m128i k) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128)), _mm_set1_epi16(257));
    }
    static __m128i Alphas(__m128i x) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    }
    // Premultiplied src over dst.
    static __m128i Over(__m128i src, __m128i dst) {
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
        const __m128i keepLo = _mm_sub_epi16(full, Alphas(_mm_unpacklo_epi8(src, zero)));
        const __m128i keepHi = _mm_sub_epi16(full, Alphas(_mm_unpackhi_epi8(src, zero)));
        const __m128i lo = Mul(_mm_unpacklo_epi8(dst, zero), keepLo);
        const __m128i hi = Mul(_mm_unpackhi_epi8(dst, zero), keepHi);
        return _mm_add_epi8(src, _mm_packus_epi16(lo, hi));
    }
    // Each channel times its factor (blue, green, red, alpha in memory order).
    static __m128i Tint(__m128i src, __m128i factors) {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(Mul(_mm_unpacklo_epi8(src, zero), factors), Mul(_mm_unpackhi_epi8(src, zero), factors));
    }
    static __m128i Factors(const Tinter& t) {
        const auto b = static_cast<short>(t.b), g = static_cast<short>(t.g), r = static_cast<short>(t.r),
                   a = static_cast<short>(t.a);
        return _mm_setr_epi16(b, g, r, a, b, g, r, a);
    }
    static __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};
constexpr int kWide = 4;
#else
constexpr int kWide = 0;
#endif

}  // namespace Engine::PixelBlend::Ops
