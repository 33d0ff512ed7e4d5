#include "engine/render/PixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Engine::PixelBlend {

namespace {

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
    static __m128i Div255(__m128i t) { return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8); }
    // 16-bit channels times 16-bit factors, / 255 rounded.
    static __m128i Mul(__m128i x, __m128i k) {
        return Div255(_mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128)));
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
    // The bilinear sample between p[0], p[1] and the two below (weights 0-256), tinted, laid
    // over one pixel.
    static uint32_t BilinearOver(const uint32_t* p, int64_t stride, uint32_t fu, uint32_t fv, uint32_t dst, bool plain,
                                 __m128i factors) {
        const __m128i zero = _mm_setzero_si128();
        const auto f = static_cast<short>(fu), g = static_cast<short>(256 - fu);
        const __m128i across = _mm_setr_epi16(g, g, g, g, f, f, f, f);
        __m128i top =
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), across);
        __m128i bottom = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero), across);
        top = _mm_srli_epi16(_mm_add_epi16(top, _mm_srli_si128(top, 8)), 8);
        bottom = _mm_srli_epi16(_mm_add_epi16(bottom, _mm_srli_si128(bottom, 8)), 8);
        const auto fd = static_cast<short>(fv), gd = static_cast<short>(256 - fv);
        __m128i sample =
            _mm_mullo_epi16(_mm_unpacklo_epi64(top, bottom), _mm_setr_epi16(gd, gd, gd, gd, fd, fd, fd, fd));
        sample = _mm_srli_epi16(_mm_add_epi16(sample, _mm_srli_si128(sample, 8)), 8);
        if (!plain) sample = Mul(sample, factors);
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), Alphas(sample));
        const __m128i kept = Mul(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero), keep);
        return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(sample, kept), zero)));
    }
    static __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};
constexpr int kWide = 4;
#else
constexpr int kWide = 0;
#endif

}  // namespace

bool Premultiply(uint32_t* pixels, int width, int height, int stride) {
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255) continue;
            opaque = false;
            row[x] = (Scale(p, a) & 0x00FFFFFFu) | (a << 24);
        }
    }
    return opaque;
}

void Unpremultiply(const uint32_t* pixels, int width, int height, int stride, uint32_t* out, int outStride) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
        uint32_t* to = out + static_cast<ptrdiff_t>(y) * outStride;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 255 || a == 0) {
                to[x] = a == 0 ? 0 : p;
                continue;
            }
            auto channel = [&](int shift) {
                return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a);
            };
            to[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

void Fill(const PixelSpan& dst, const PixelRect& clip, const PixelRect& area, PixelTint color) {
    const PixelRect box = area.Intersection(clip);
    if (box.Empty() || color.a == 0) return;
    const uint32_t straight = (255u << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    const uint32_t src = (Scale(straight, color.a) & 0x00FFFFFFu) | (uint32_t{color.a} << 24);
    const uint32_t keep = 255u - color.a;
    for (int y = box.y; y < box.y + box.h; ++y) {
        uint32_t* row = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride + box.x;
        if (keep == 0) {
            std::fill(row, row + box.w, src);
            continue;
        }
        int x = 0;
#if defined(__SSE2__)
        const __m128i source = _mm_set1_epi32(static_cast<int>(src)), factor = _mm_set1_epi16(static_cast<short>(keep));
        for (; x + kWide <= box.w; x += kWide) {
            const __m128i d = Wide::Load(row + x), zero = _mm_setzero_si128();
            const __m128i kept = _mm_packus_epi16(Wide::Mul(_mm_unpacklo_epi8(d, zero), factor),
                                                  Wide::Mul(_mm_unpackhi_epi8(d, zero), factor));
            Wide::Store(row + x, _mm_add_epi8(source, kept));
        }
#endif
        for (; x < box.w; ++x) row[x] = src + Scale(row[x], keep);
    }
}

void Copy(const PixelSpan& dst, const PixelRect& clip, const PremultipliedPicture& picture, const PixelRect& src, int x,
          int y, PixelTint tint) {
    const PixelRect part = src.Intersection({0, 0, picture.width, picture.height});
    if (part.Empty() || tint.a == 0) return;
    const int ox = x - src.x, oy = y - src.y;  // buffer position of picture pixel (0, 0)
    const PixelRect box = PixelRect{part.x + ox, part.y + oy, part.w, part.h}.Intersection(clip);
    if (box.Empty()) return;
    const Tinter tinted(tint);
    const bool plain = tint.a == 255 && tint.White();
#if defined(__SSE2__)
    const __m128i factors = Wide::Factors(tinted);
#endif
    for (int row = box.y; row < box.y + box.h; ++row) {
        uint32_t* out = dst.pixels + static_cast<ptrdiff_t>(row) * dst.stride + box.x;
        const uint32_t* in = picture.pixels + static_cast<ptrdiff_t>(row - oy) * picture.stride + (box.x - ox);
        if (plain && picture.opaque) {
            std::memcpy(out, in, static_cast<size_t>(box.w) * sizeof(uint32_t));
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        for (; i + kWide <= box.w; i += kWide) {
            __m128i s = Wide::Load(in + i);
            if (!plain) s = Wide::Tint(s, factors);
            Wide::Store(out + i, Wide::Over(s, Wide::Load(out + i)));
        }
#endif
        if (plain) {
            for (; i < box.w; ++i) out[i] = Over(in[i], out[i]);
        } else {
            for (; i < box.w; ++i)
                if (in[i] >> 24) out[i] = Over(tinted(in[i]), out[i]);
        }
    }
}

namespace {

// The run [x0, x1) of whole steps x >= 0 for which lo <= start + x * step < hi.
void StepRange(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& x0, int64_t& x1) {
    if (step == 0) {
        if (start < lo || start >= hi) x1 = x0;
        return;
    }
    // Smallest x with start + x * step >= lo (step > 0), or < hi (step < 0), and so on.
    auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a > 0) == (b > 0))); };
    if (step > 0) {
        x0 = std::max(x0, ceilDiv(lo - start, step));
        x1 = std::min(x1, ceilDiv(hi - start, step));
    } else {
        x0 = std::max(x0, ceilDiv(hi - 1 - start, step));
        x1 = std::min(x1, ceilDiv(lo - 1 - start, step));
    }
}

}  // namespace

void Transformed(const PixelSpan& dst, const PixelRect& clip, const PixelRect& bounds,
                 const PremultipliedPicture& picture, const Affine& m, PixelTint tint) {
    const PixelRect box = bounds.Intersection(clip);
    if (box.Empty() || tint.a == 0 || picture.width <= 0 || picture.height <= 0) return;
    const Tinter tinted(tint);
    const bool plain = tint.a == 255 && tint.White();
#if defined(__SSE2__)
    const __m128i factors = Wide::Factors(tinted);
#endif
    const int w = picture.width, h = picture.height;
    const int64_t stride = picture.stride;
    auto texel = [&](int64_t ix, int64_t iy) -> uint32_t {
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return 0;
        return picture.pixels[iy * stride + ix];
    };
    // 16.16 fixed point from the left edge of the bounds, so a pixel's sample never depends on
    // where the clip starts.
    constexpr double kOne = 65536.0;
    const int64_t du = std::llround(static_cast<double>(m.a) * kOne);
    const int64_t dv = std::llround(static_cast<double>(m.b) * kOne);
    for (int y = box.y; y < box.y + box.h; ++y) {
        const double px = bounds.x + 0.5, py = y + 0.5;
        // Sample positions are pixel centres of the picture: shift by half a pixel.
        const int64_t u0 = std::llround((m.a * px + m.c * py + m.tx - 0.5) * kOne);
        const int64_t v0 = std::llround((m.b * px + m.d * py + m.ty - 0.5) * kOne);
        // Only the run of the row whose samples touch the picture, its one-pixel soft rim
        // included, is visited; inside it, the run clear of the rim reads without checks.
        int64_t first = box.x - bounds.x, last = box.x + box.w - bounds.x;
        StepRange(u0, du, -65536, int64_t{w} << 16, first, last);
        StepRange(v0, dv, -65536, int64_t{h} << 16, first, last);
        if (first >= last) continue;
        int64_t inner0 = first, inner1 = last;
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
            const auto fu = static_cast<uint32_t>((u >> 8) & 0xFF), fv = static_cast<uint32_t>((v >> 8) & 0xFF);
            if (x >= inner0 && x < inner1) {
                const uint32_t* p = picture.pixels + iv * stride + iu;
#if defined(__SSE2__)
                out[x] = Wide::BilinearOver(p, stride, fu, fv, out[x], plain, factors);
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

void MaskedOver(const PixelSpan& dst, const PixelRect& area, const uint32_t* layer, const uint32_t* coverage,
                int stride) {
    const PixelRect box = area.Intersection({0, 0, dst.width, dst.height});
    for (int y = box.y; y < box.y + box.h; ++y) {
        uint32_t* out = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride;
        const uint32_t* in = layer + static_cast<ptrdiff_t>(y) * stride;
        const uint32_t* cover = coverage + static_cast<ptrdiff_t>(y) * stride;
        for (int x = box.x; x < box.x + box.w; ++x) {
            const uint32_t c = in[x];
            const uint32_t k = cover[x] >> 24;
            if (c == 0 || k == 0) continue;
            out[x] = Over(k == 255 ? c : Scale(c, k), out[x]);
        }
    }
}

namespace {

// Twice the signed area of (a, b, p): which side of a->b the point p is on.
inline float EdgeAt(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top and left edges own the pixels centred exactly on them (y grows downwards).
inline bool OwnsTies(float ax, float ay, float bx, float by) {
    return (ay == by && bx < ax) || by < ay;
}

// Triangles this many pixels wide or more are filled a run of pixels a row at a time.
constexpr int kRunFromWidth = 24;

inline uint32_t Premultiplied(PixelTint c) {
    const uint32_t straight = (255u << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    return (Scale(straight, c.a) & 0x00FFFFFFu) | (uint32_t{c.a} << 24);
}

// Two premultiplied colours multiplied channel by channel.
inline uint32_t Modulate(uint32_t a, uint32_t b) {
    return (Mul255(a >> 24, b >> 24) << 24) | (Mul255((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16) |
           (Mul255((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) | Mul255(a & 0xFF, b & 0xFF);
}

uint32_t SampleBilinear(const PremultipliedPicture& p, float u, float v) {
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

}  // namespace

namespace {

// A closed fan of one colour around a centre whose rim is convex (a particle's rounded square or
// circle, a turned panel): filled as one polygon a row at a time, each pixel once, instead of
// as a score of thin slices whose boxes overlap. The rim's edges keep the tie rules they have as
// the slices' outer edges, so the pixels are those the slices would cover. Returns how many
// triangles it filled, 0 when the ones at `indices` are no such fan.
size_t FillConvexFan(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
                     const int* indices, size_t triangles) {
    constexpr size_t kMinSlices = 4, kMaxSlices = 64;
    if (triangles < kMinSlices) return 0;
    const int centre = indices[0];
    size_t n = 0;
    float orientation = 0;
    for (; n < triangles && n < kMaxSlices; ++n) {
        const int* tri = indices + 3 * n;
        if (tri[0] != centre || (n > 0 && tri[1] != indices[3 * (n - 1) + 2])) break;
        if (tri[0] < 0 || tri[1] < 0 || tri[2] < 0 ||
            static_cast<size_t>(std::max({tri[0], tri[1], tri[2]})) >= vertexCount)
            return 0;
        const PixelVertex &a = vertices[tri[0]], &b = vertices[tri[1]], &c = vertices[tri[2]];
        const float area = EdgeAt(a.x, a.y, b.x, b.y, c.x, c.y);
        if (std::fabs(area) < 1e-6f || (orientation != 0 && (area > 0) != (orientation > 0))) return 0;
        orientation = area;
        const PixelTint& k = vertices[centre].color;
        for (const PixelVertex* v : {&b, &c})
            if (v->color.r != k.r || v->color.g != k.g || v->color.b != k.b || v->color.a != k.a) return 0;
        if (tri[2] == indices[1]) {
            ++n;
            break;  // closed
        }
    }
    if (n < kMinSlices || indices[3 * (n - 1) + 2] != indices[1]) return 0;
    // The rim, each edge pointed so the inside is on its left as in the slices.
    struct Edge {
        float ax, ay, bx, by;
        bool ties;
        float perY, slope;
    };
    Edge edges[kMaxSlices];
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        const PixelVertex* b = &vertices[indices[3 * i + 1]];
        const PixelVertex* c = &vertices[indices[3 * i + 2]];
        if (orientation < 0) std::swap(b, c);
        const float dy = c->y - b->y;
        edges[i] = {b->x, b->y, c->x, c->y, OwnsTies(b->x, b->y, c->x, c->y), dy != 0 ? (c->x - b->x) / dy : 0, -dy};
        minX = std::min(minX, b->x);
        maxX = std::max(maxX, b->x);
        minY = std::min(minY, b->y);
        maxY = std::max(maxY, b->y);
    }
    // Convex: every corner of the rim turns the same way.
    for (size_t i = 0; i < n; ++i) {
        const Edge& e = edges[i];
        const Edge& next = edges[(i + 1) % n];
        const Edge& from = orientation > 0 ? e : next;
        const Edge& to = orientation > 0 ? next : e;
        if (EdgeAt(from.ax, from.ay, from.bx, from.by, to.bx, to.by) < 0) return 0;
    }
    const int x0 = static_cast<int>(std::floor(minX)), x1 = static_cast<int>(std::ceil(maxX));
    const int y0 = static_cast<int>(std::floor(minY)), y1 = static_cast<int>(std::ceil(maxY));
    const PixelRect box = PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1}.Intersection(clip);
    if (box.Empty()) return n;
    auto inside = [&](int x, float py) {
        const float px = static_cast<float>(x) + 0.5f;
        for (size_t i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            const float w = EdgeAt(e.ax, e.ay, e.bx, e.by, px, py);
            if (w < 0 || (w == 0 && !e.ties)) return false;
        }
        return true;
    };
    // A pixel whose centre lies clear of every crossing by more than this is inside or outside
    // whatever the rounding; only those nearer are put to the exact test.
    constexpr float kClear = 0.01f;
    for (int y = box.y; y < box.y + box.h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float from = -1e30f, to = 1e30f;
        bool empty = false;
        for (size_t i = 0; i < n && !empty; ++i) {
            const Edge& e = edges[i];
            if (e.slope == 0.0f) {
                // Level with the row: all of it is on one side.
                const float w = EdgeAt(e.ax, e.ay, e.bx, e.by, 0.0f, py);
                empty = w < 0 || (w == 0 && !e.ties);
                continue;
            }
            const float cross = e.ax + e.perY * (py - e.ay) - 0.5f;
            if (e.slope > 0)
                from = std::max(from, cross);
            else
                to = std::min(to, cross);
        }
        if (empty || from > to + 1.0f) continue;
        int lo = std::max(x0, static_cast<int>(std::ceil(from - kClear)));
        int hi = std::min(x1, static_cast<int>(std::floor(to + kClear)));
        if (lo <= hi && static_cast<float>(lo) - from < kClear && !inside(lo, py)) ++lo;
        if (lo <= hi && to - static_cast<float>(hi) < kClear && !inside(hi, py)) --hi;
        if (lo > hi) continue;
        const int first = std::max(lo, box.x), last = std::min(hi, box.x + box.w - 1);
        if (first <= last) Fill(dst, clip, {first, y, last - first + 1, 1}, vertices[centre].color);
    }
    return n;
}

}  // namespace

void Triangles(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
               const int* indices, size_t indexCount, const PremultipliedPicture* picture) {
    const bool textured = picture && picture->pixels && picture->width > 0 && picture->height > 0;
    for (size_t t = 0; t + 2 < indexCount; t += 3) {
        if (!textured)
            if (const size_t fan = FillConvexFan(dst, clip, vertices, vertexCount, indices + t, (indexCount - t) / 3)) {
                t += 3 * (fan - 1);
                continue;
            }
        const int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= vertexCount) continue;
        const PixelVertex* a = &vertices[i0];
        const PixelVertex* b = &vertices[i1];
        const PixelVertex* c = &vertices[i2];
        float area = EdgeAt(a->x, a->y, b->x, b->y, c->x, c->y);
        if (std::fabs(area) < 1e-6f) continue;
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
        auto inside = [&](int x, float py) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = EdgeAt(b->x, b->y, c->x, c->y, px, py);
            const float wb = EdgeAt(c->x, c->y, a->x, a->y, px, py);
            const float wc = EdgeAt(a->x, a->y, b->x, b->y, px, py);
            if (wa < 0 || wb < 0 || wc < 0) return false;
            return !((wa == 0 && !tieA) || (wb == 0 && !tieB) || (wc == 0 && !tieC));
        };
        // Where each edge crosses a row: x at a row through y, and the change of x per row.
        struct Crossing {
            float x, y, perY, slope;
        };
        auto crossing = [](const PixelVertex* p, const PixelVertex* q) {
            const float dy = q->y - p->y;
            return Crossing{p->x, p->y, dy != 0.0f ? (q->x - p->x) / dy : 0.0f, -dy};
        };
        const Crossing crossings[3] = {crossing(b, c), crossing(c, a), crossing(a, b)};
        for (int y = box.y; y < box.y + box.h; ++y) {
            uint32_t* row = dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride;
            const float py = static_cast<float>(y) + 0.5f;
            int lo = x0, hi = x1;
            if (x1 - x0 >= kRunFromWidth) {
                // A row of a triangle is one run of pixels: its ends are found on the triangle's
                // own extent (never the clip's, so no pixel depends on the clip) from where each
                // edge crosses the row, checked with the exact test; everything between is inside.
                float from = static_cast<float>(x0), to = static_cast<float>(x1);
                for (const Crossing& e : crossings) {
                    if (e.slope == 0.0f) continue;
                    const float cross = e.x + e.perY * (py - e.y) - 0.5f;
                    if (e.slope > 0)
                        from = std::max(from, cross);
                    else
                        to = std::min(to, cross);
                }
                lo = std::max(x0, static_cast<int>(std::floor(from)) - 1);
                hi = std::min(x1, static_cast<int>(std::ceil(to)) + 1);
                while (lo <= hi && !inside(lo, py)) ++lo;
                while (hi >= lo && !inside(hi, py)) --hi;
                if (lo > hi) continue;
                while (lo > x0 && inside(lo - 1, py)) --lo;
                while (hi < x1 && inside(hi + 1, py)) ++hi;
            } else {
                // Small ones (particles): every pixel tested is cheaper than finding the run.
                while (lo <= hi && !inside(lo, py)) ++lo;
                while (hi >= lo && !inside(hi, py)) --hi;
                if (lo > hi) continue;
            }
            const int first = std::max(lo, box.x), last = std::min(hi, box.x + box.w - 1);
            if (first > last) continue;
            if (flat && !textured) {
                Fill(dst, clip, {first, y, last - first + 1, 1}, a->color);
                continue;
            }
            for (int x = first; x <= last; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float ka = EdgeAt(b->x, b->y, c->x, c->y, px, py) * inv;
                const float kb = EdgeAt(c->x, c->y, a->x, a->y, px, py) * inv;
                const float kc = EdgeAt(a->x, a->y, b->x, b->y, px, py) * inv;
                uint32_t color = ca;
                if (!flat) {
                    auto mix = [&](int shift) {
                        const float v = ka * static_cast<float>((ca >> shift) & 0xFF) +
                                        kb * static_cast<float>((cb >> shift) & 0xFF) +
                                        kc * static_cast<float>((cc >> shift) & 0xFF);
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

}  // namespace Engine::PixelBlend
