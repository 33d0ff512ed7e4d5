/*
 * Draws transformed pictures and triangle lists into 32-bit premultiplied pixels, alpha in the top
 * byte. Transformed finds the picture position of each pixel centre in fixed point, samples four
 * texels, tints and blends them. Triangles tests the pixel centres of each triangle's clipped box
 * against its three edges, then mixes corner colours and an optional texture. The functions keep
 * no state and write straight into the caller's span, so later draws blend over earlier ones.
 */
#pragma once

// The pixel arithmetic as it first shipped, one pixel at a time, kept here unchanged: faster
// drawing must give every pixel exactly the same value as these.

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelBlend.h"

namespace Engine::ReferenceBlend {

// Picks two of the four channels and leaves eight empty bits above each, room for a product up to
// 255 * 256 without spilling into the neighbour.
constexpr uint32_t kLanes = 0x00FF00FFu;

// Multiplies all four channels by k / 255, rounded, two at a time; k must be 0 to 255. For 200 and
// k = 128: 25600 + 128 = 25728, plus 25728 >> 8 = 100 gives 25828, and the high byte is 100.
inline uint32_t Scale(uint32_t p, uint32_t k) {
    uint32_t rb = (p & kLanes) * k + 0x00800080u;
    uint32_t ag = ((p >> 8) & kLanes) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    // No shift down here: the high byte of each product already sits where alpha and green belong.
    ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
    return rb | ag;
}

inline uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The source is already multiplied by its alpha, so it is added as is. The sum cannot carry
// between channels as long as no source channel exceeds its alpha.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t alpha = src >> 24;
    if (alpha == 255) return src;
    if (alpha == 0) return dst;
    return src + Scale(dst, 255 - alpha);
}

// The tint's colour is multiplied by its own alpha up front, so one product per channel keeps a
// premultiplied pixel premultiplied.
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

// f is the weight of p1 out of 256, from 0 to 255. The result is cut, not rounded: 0 and 255 at f
// = 128 give 127. Faster code must cut at the same steps to match.
inline uint32_t Lerp(uint32_t p0, uint32_t p1, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p0 & kLanes) * g + (p1 & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((p0 >> 8) & kLanes) * g + ((p1 >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

#if defined(__SSE2__)
// Eight Mul255 at once; 255 * 255 + 128 still fits an unsigned 16-bit lane, hence the logical
// shifts.
inline __m128i Mul(__m128i x, __m128i k) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i Alphas(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Reads two pixels at p and two at p + stride, so the caller must make sure all four exist. It
// cuts to eight bits after the horizontal and again after the vertical mix, as nested Lerp calls
// do.
inline uint32_t BilinearOver(const uint32_t* p, int64_t stride, uint32_t fu, uint32_t fv, uint32_t dst, bool plain,
                             __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    const auto f = static_cast<short>(fu), g = static_cast<short>(256 - fu);
    const __m128i across = _mm_setr_epi16(g, g, g, g, f, f, f, f);
    __m128i top =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), across);
    __m128i bottom =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero), across);
    // Folds the right pixel's products onto the left one's. Only the low four lanes are meaningful
    // afterwards, and only they are used below.
    top = _mm_srli_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), 8);
    bottom = _mm_srli_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), 8);
    const auto fd = static_cast<short>(fv), gd = static_cast<short>(256 - fv);
    __m128i sample = _mm_mullo_epi16(_mm_unpacklo_epi64(top, bottom), _mm_setr_epi16(gd, gd, gd, gd, fd, fd, fd, fd));
    sample = _mm_srli_epi16(_mm_add_epi16(sample, _mm_srli_si128(sample, 8)), 8);
    if (!plain) sample = Mul(sample, factors);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), Alphas(sample));
    const __m128i kept = Mul(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero), keep);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(sample, kept), zero)));
}
#endif

// Narrows [x0, x1) to the x where lo <= start + x * step < hi; x1 <= x0 means none. With start
// -100, step 30 and limits 0 and 100, it leaves 4 to 6, whose values are 20 to 80.
inline void StepRange(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& x0, int64_t& x1) {
    if (step == 0) {
        if (start < lo || start >= hi) x1 = x0;
        return;
    }
    // Integer division cuts towards zero, which is already the ceiling for a negative quotient, so
    // one is added only when the signs agree.
    auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a > 0) == (b > 0))); };
    if (step > 0) {
        x0 = std::max(x0, ceilDiv(lo - start, step));
        x1 = std::min(x1, ceilDiv(hi - start, step));
    } else {
        // Values fall as x grows, so the upper limit sets the start and the lower one the end; the
        // -1 turns "below hi" into "at most hi - 1".
        x0 = std::max(x0, ceilDiv(hi - 1 - start, step));
        x1 = std::min(x1, ceilDiv(lo - 1 - start, step));
    }
}

// m maps destination pixels to picture pixels. Texels outside the picture count as transparent, so
// its borders fade out over one texel.
inline void Transformed(const PixelSpan& dst, const PixelRect& clip, const PixelRect& bounds,
                        const PremultipliedPicture& picture, const Affine& m, PixelTint tint) {
    const PixelRect box = bounds.Intersection(clip);
    if (box.Empty() || tint.a == 0 || picture.width <= 0 || picture.height <= 0) return;
    const Tinter tinted(tint);
    const bool plain = tint.a == 255 && tint.White();
#if defined(__SSE2__)
    const auto tb = static_cast<short>(tinted.b), tg = static_cast<short>(tinted.g), tr = static_cast<short>(tinted.r),
               ta = static_cast<short>(tinted.a);
    const __m128i factors = _mm_setr_epi16(tb, tg, tr, ta, tb, tg, tr, ta);
#endif
    const int w = picture.width, h = picture.height;
    const int64_t stride = picture.stride;
    auto texel = [&](int64_t ix, int64_t iy) -> uint32_t {
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return 0;
        return picture.pixels[iy * stride + ix];
    };
    constexpr double kOne = 65536.0;
    const int64_t du = std::llround(static_cast<double>(m.a) * kOne);
    const int64_t dv = std::llround(static_cast<double>(m.b) * kOne);
    for (int y = box.y; y < box.y + box.h; ++y) {
        // Columns count from bounds.x, not from the clipped box, so a different clip leaves the
        // value of a pixel unchanged.
        const double px = bounds.x + 0.5, py = y + 0.5;
        const int64_t u0 = std::llround((m.a * px + m.c * py + m.tx - 0.5) * kOne);
        const int64_t v0 = std::llround((m.b * px + m.d * py + m.ty - 0.5) * kOne);
        int64_t first = box.x - bounds.x, last = box.x + box.w - bounds.x;
        // Starts one texel before the picture, where the right or lower neighbour still
        // contributes.
        StepRange(u0, du, -65536, int64_t{w} << 16, first, last);
        StepRange(v0, dv, -65536, int64_t{h} << 16, first, last);
        if (first >= last) continue;
        int64_t inner0 = first, inner1 = last;
        // Here iu + 1 and iv + 1 are also inside the picture, so texels are read without checks. A
        // picture one texel wide or high has no such pixels.
        StepRange(u0, du, 0, int64_t{w - 1} << 16, inner0, inner1);
        StepRange(v0, dv, 0, int64_t{h - 1} << 16, inner0, inner1);
        if (inner0 >= inner1) inner0 = inner1 = last;
        uint32_t* out = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride + bounds.x;
        auto put = [&](int64_t x, uint32_t sample) {
            if (sample >> 24) out[x] = Over(plain ? sample : tinted(sample), out[x]);
        };
        for (int64_t x = first; x < last; ++x) {
            const int64_t u = u0 + x * du, v = v0 + x * dv;
            const int64_t iu = u >> 16, iv = v >> 16;
            // The top eight fraction bits become weights. At u = -0.25 (-16384), iu is -1 and fu
            // 192, so texel 0 gets 192 / 256 and the outside the rest.
            const auto fu = static_cast<uint32_t>((u >> 8) & 0xFF), fv = static_cast<uint32_t>((v >> 8) & 0xFF);
            if (x >= inner0 && x < inner1) {
                const uint32_t* p = picture.pixels + iv * stride + iu;
#if defined(__SSE2__)
                out[x] = BilinearOver(p, stride, fu, fv, out[x], plain, factors);
#else
                put(x, Lerp(Lerp(p[0], p[1], fu), Lerp(p[stride], p[stride + 1], fu), fv));
#endif
            } else {
                const uint32_t top = Lerp(texel(iu, iv), texel(iu + 1, iv), fu);
                const uint32_t bottom = Lerp(texel(iu, iv + 1), texel(iu + 1, iv + 1), fu);
                put(x, Lerp(top, bottom, fv));
            }
        }
    }
}

// Twice the signed area of (a, b, p): which side of a->b the point p is on.
inline float EdgeAt(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top and left edges own the pixels centred exactly on them (y grows downwards).
inline bool OwnsTies(float ax, float ay, float bx, float by) {
    // True for just one direction along an edge. Triangles sharing an edge from opposite sides
    // walk it in opposite directions once wound alike, so a centre on it is drawn once.
    return (ay == by && bx < ax) || by < ay;
}

inline uint32_t Premultiplied(PixelTint c) {
    const uint32_t straight = (255u << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    return (Scale(straight, c.a) & 0x00FFFFFFu) | (uint32_t{c.a} << 24);
}

// Two premultiplied colours multiplied channel by channel.
inline uint32_t Modulate(uint32_t a, uint32_t b) {
    return (Mul255(a >> 24, b >> 24) << 24) | (Mul255((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16) |
           (Mul255((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) | Mul255(a & 0xFF, b & 0xFF);
}

// Coordinates past the border repeat the edge texel, unlike in Transformed, where they fade to
// transparent.
inline uint32_t SampleBilinear(const PremultipliedPicture& p, float u, float v) {
    // u, v in picture pixels, sample centres at +0.5.
    const int64_t fu = std::llround((u - 0.5f) * 256.0f), fv = std::llround((v - 0.5f) * 256.0f);
    const int64_t iu = fu >> 8, iv = fv >> 8;
    auto texel = [&](int64_t x, int64_t y) -> uint32_t {
        x = std::clamp<int64_t>(x, 0, p.width - 1);
        y = std::clamp<int64_t>(y, 0, p.height - 1);
        return p.pixels[y * p.stride + x];
    };
    const auto wu = static_cast<uint32_t>(fu & 0xFF), wv = static_cast<uint32_t>(fv & 0xFF);
    return Lerp(Lerp(texel(iu, iv), texel(iu + 1, iv), wu), Lerp(texel(iu, iv + 1), texel(iu + 1, iv + 1), wu), wv);
}

// Corners are taken three at a time and a leftover one or two are ignored; a triangle with an
// index out of range is skipped alone.
inline void Triangles(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
                      const int* indices, size_t indexCount, const PremultipliedPicture* picture) {
    const bool textured = picture && picture->pixels && picture->width > 0 && picture->height > 0;
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= vertexCount) continue;
        const PixelVertex* a = &vertices[i0];
        const PixelVertex* b = &vertices[i1];
        const PixelVertex* c = &vertices[i2];
        float area = EdgeAt(a->x, a->y, b->x, b->y, c->x, c->y);
        if (std::fabs(area) < 1e-6f) continue;
        // Swapping whole vertices gives every triangle a positive area, so both windings are drawn
        // and inside means no negative edge value.
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        const int x0 = static_cast<int>(std::floor(std::min({a->x, b->x, c->x})));
        const int y0 = static_cast<int>(std::floor(std::min({a->y, b->y, c->y})));
        const int x1 = static_cast<int>(std::ceil(std::max({a->x, b->x, c->x})));
        const int y1 = static_cast<int>(std::ceil(std::max({a->y, b->y, c->y})));
        const PixelRect box = PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}.Intersection(clip);
        if (box.Empty()) continue;
        const bool tieA = OwnsTies(b->x, b->y, c->x, c->y), tieB = OwnsTies(c->x, c->y, a->x, a->y),
                   tieC = OwnsTies(a->x, a->y, b->x, b->y);
        const uint32_t ca = Premultiplied(a->color), cb = Premultiplied(b->color), cc = Premultiplied(c->color);
        const bool flat = ca == cb && cb == cc;
        const float inv = 1.0f / area;
        for (int y = box.y; y < box.y + box.h; ++y) {
            uint32_t* row = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride;
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = box.x; x < box.x + box.w; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float wa = EdgeAt(b->x, b->y, c->x, c->y, px, py);
                const float wb = EdgeAt(c->x, c->y, a->x, a->y, px, py);
                const float wc = EdgeAt(a->x, a->y, b->x, b->y, px, py);
                if (wa < 0 || wb < 0 || wc < 0) continue;
                if ((wa == 0 && !tieA) || (wb == 0 && !tieB) || (wc == 0 && !tieC)) continue;
                // The edge values add up to the area, so these weights add up to 1. For (0,0),
                // (4,0), (0,4) and centre (0.5, 0.5) they are 12, 2 and 2 of 16: 0.75, 0.125 and
                // 0.125.
                const float ka = wa * inv, kb = wb * inv, kc = wc * inv;
                uint32_t color = ca;
                if (!flat) {
                    auto mix = [&](int shift) {
                        const float v = ka * static_cast<float>((ca >> shift) & 0xFF) +
                                        kb * static_cast<float>((cb >> shift) & 0xFF) +
                                        kc * static_cast<float>((cc >> shift) & 0xFF);
                        // Adding 0.5 before the cut rounds to nearest; the clamp catches float
                        // error past either end.
                        return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)) << shift;
                    };
                    color = mix(24) | mix(16) | mix(8) | mix(0);
                }
                if (textured) {
                    const float u = (ka * a->u + kb * b->u + kc * c->u) * static_cast<float>(picture->width);
                    const float v = (ka * a->v + kb * b->v + kc * c->v) * static_cast<float>(picture->height);
                    color = Modulate(SampleBilinear(*picture, u, v), color);
                }
                row[x] = Over(color, row[x]);
            }
        }
    }
}

}  // namespace Engine::ReferenceBlend
