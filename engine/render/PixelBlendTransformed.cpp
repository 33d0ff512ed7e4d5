// A picture drawn through an affine transform, bilinear. Two routes give the same pixels: a
// picture only scaled (and moved, or mirrored) shares its work between columns and rows; any
// other transform samples pixel by pixel, four at a time.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/render/PixelBlend.h"
#include "engine/render/PixelBlendOps.h"

namespace Engine::PixelBlend {

using namespace Ops;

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

constexpr double kOne = 65536.0;

// A row's first sample in 16.16 fixed point, taken at the left edge of the bounds so that a
// pixel's sample never depends on where the clip starts. Samples sit on the picture's pixel
// centres: shifted by half a pixel.
struct RowStart {
    int64_t u, v;
};

RowStart StartOfRow(const Affine& m, const PixelRect& bounds, int y) {
    const double px = bounds.x + 0.5, py = y + 0.5;
    return {std::llround((m.a * px + m.c * py + m.tx - 0.5) * kOne),
            std::llround((m.b * px + m.d * py + m.ty - 0.5) * kOne)};
}

inline uint32_t Weight(int64_t fixed) {
    return static_cast<uint32_t>((fixed >> 8) & 0xFF);
}

// Everything a sample goes through once taken: the tint, then "over" the buffer; clear samples
// leave the buffer alone. One pixel or four, the value is the same as long as no channel of the
// picture exceeds its alpha, as premultiplied colour never does.
struct Finish {
    Tinter tinted;
    bool plain;
    bool solid;  // the tint keeps opaque samples opaque
#if defined(__SSE2__)
    __m128i factors;
#endif
    explicit Finish(PixelTint tint) : tinted(tint), plain(tint.a == 255 && tint.White()), solid(tint.a == 255) {
#if defined(__SSE2__)
        factors = Wide::Factors(tinted);
#endif
    }
    void Put(uint32_t* out, uint32_t sample) const {
        if (sample >> 24) *out = Over(plain ? sample : tinted(sample), *out);
    }
#if defined(__SSE2__)
    // Four samples, two in each of `lo` and `hi` at 16 bits a channel, laid over four pixels.
    // Where all four come out opaque the buffer is not read.
    void Put4(uint32_t* out, __m128i lo, __m128i hi) const {
        if (!plain) {
            lo = Wide::Mul(lo, factors);
            hi = Wide::Mul(hi, factors);
        }
        if (solid) {
            const __m128i packed = _mm_packus_epi16(lo, hi);
            const __m128i opaque = _mm_cmpeq_epi8(packed, _mm_set1_epi8(-1));
            if ((_mm_movemask_epi8(opaque) & 0x8888) == 0x8888) {
                Wide::Store(out, packed);
                return;
            }
        }
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), dst = Wide::Load(out);
        const __m128i keptLo = Wide::Mul(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, Wide::Alphas(lo)));
        const __m128i keptHi = Wide::Mul(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, Wide::Alphas(hi)));
        Wide::Store(out, _mm_packus_epi16(_mm_add_epi16(lo, keptLo), _mm_add_epi16(hi, keptHi)));
    }
#endif
};

#if defined(__SSE2__)
// a * (256 - f) + b * f over 256 in each 16-bit channel, the rounding of Lerp: 256 a + (b - a) f
// wraps in 16 bits on the way but ends inside them, so it comes out exact.
inline __m128i Mix(__m128i a, __m128i b, __m128i f) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), f)), 8);
}

// Two pairs of neighbouring pixels, at p and at q.
inline __m128i Pairs(const uint32_t* p, const uint32_t* q) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)));
}

// Each pair blended across by its weight (four lanes each in `f`): two blends at 16 bits a
// channel.
inline __m128i Across2(__m128i pairs, __m128i f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lefts = _mm_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));  // p0 q0 p1 q1
    return Mix(_mm_unpacklo_epi8(lefts, zero), _mm_unpackhi_epi8(lefts, zero), f);
}

inline bool Clear(__m128i x) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(x, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// What the scaled route keeps from call to call so that a frame's draws do not allocate: per
// column its picture column and weight, and two picture rows blended across, shared by the
// buffer rows that fall between the same picture rows.
struct ScaledScratch {
    std::vector<int32_t> column;
    std::vector<uint16_t> weight;  // four times over, one per channel
    std::vector<uint32_t> across[2];
    std::vector<uint32_t> clear;
};

thread_local ScaledScratch scratch;

// Only scaled, moved or mirrored: a column's sample position is the same on every row, and a
// row's on every column.
class ScaledDraw {
public:
    ScaledDraw(const PremultipliedPicture& picture, const Finish& finish) : picture(picture), finish(finish) {}

    void Draw(const PixelSpan& dst, const PixelRect& box, const PixelRect& bounds, const Affine& m) {
        du = std::llround(static_cast<double>(m.a) * kOne);
        bool haveColumns = false;
        int64_t columnsU = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            const RowStart start = StartOfRow(m, bounds, y);
            if (start.v < -65536 || start.v >= (int64_t{picture.height} << 16)) continue;
            if (!haveColumns || start.u != columnsU) {
                Columns(start.u, box.x - bounds.x, box.x + box.w - bounds.x);
                haveColumns = true;
                columnsU = start.u;
            }
            if (count == 0) continue;
            const int64_t iv = start.v >> 16;
            const uint32_t fv = Weight(start.v);
            const uint32_t* top = Across(iv, iv + 1);
            const uint32_t* bottom = fv ? Across(iv + 1, iv) : top;
            Down(dst.pixels + static_cast<ptrdiff_t>(y) * dst.stride + bounds.x + first, top, bottom, fv);
        }
    }

private:
    // The columns [first, first + count) whose samples touch the picture; those from inner0 to
    // inner1 (counted from first) read two picture columns without leaving it.
    void Columns(int64_t u0, int64_t x0, int64_t x1) {
        const int w = picture.width;
        StepRange(u0, du, -65536, int64_t{w} << 16, x0, x1);
        int64_t in0 = x0, in1 = x1;
        StepRange(u0, du, 0, int64_t{w - 1} << 16, in0, in1);
        if (in0 >= in1) in0 = in1 = x1;
        first = x0;
        count = static_cast<int>(std::max<int64_t>(0, x1 - x0));
        inner0 = static_cast<int>(in0 - x0);
        inner1 = static_cast<int>(in1 - x0);
        const auto n = static_cast<size_t>(count);
        scratch.column.resize(n);
        scratch.weight.resize(n * 4);
        for (auto& row : scratch.across) row.resize(n);
        scratch.clear.assign(n, 0);
        for (int j = 0; j < count; ++j) {
            const int64_t u = u0 + (x0 + j) * du;
            scratch.column[j] = static_cast<int32_t>(u >> 16);
            std::fill_n(&scratch.weight[static_cast<size_t>(j) * 4], 4, static_cast<uint16_t>(Weight(u)));
        }
        rowOf[0] = rowOf[1] = INT64_MIN;
    }

    // Picture row r blended across at every column, or clear outside the picture; kept in
    // whichever of the two rows is not `keep`.
    const uint32_t* Across(int64_t r, int64_t keep) {
        if (r < 0 || r >= picture.height) return scratch.clear.data();
        for (int s = 0; s < 2; ++s)
            if (rowOf[s] == r) return scratch.across[s].data();
        const int s = rowOf[0] == keep ? 1 : 0;
        rowOf[s] = r;
        uint32_t* out = scratch.across[s].data();
        const uint32_t* src = picture.pixels + r * picture.stride;
        const int32_t* column = scratch.column.data();
        const uint16_t* weight = scratch.weight.data();
        // Locals, not members: the stores into the row could otherwise be read as changing them.
        const int w = picture.width, inner0 = this->inner0, inner1 = this->inner1, count = this->count;
        auto rim = [&](int j) {
            const int32_t c = column[j];
            const uint32_t left = c >= 0 ? src[c] : 0, right = c + 1 < w ? src[c + 1] : 0;
            out[j] = Lerp(left, right, weight[j * 4]);
        };
        for (int j = 0; j < inner0; ++j) rim(j);
        int j = inner0;
#if defined(__SSE2__)
        for (; j + 4 <= inner1; j += 4) {
            const __m128i left = Pairs(src + column[j], src + column[j + 1]);
            const __m128i right = Pairs(src + column[j + 2], src + column[j + 3]);
            if (Clear(_mm_or_si128(left, right))) {
                Wide::Store(out + j, _mm_setzero_si128());
                continue;
            }
            const __m128i lo = Across2(left, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + j * 4)));
            const __m128i hi = Across2(right, _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + j * 4 + 8)));
            Wide::Store(out + j, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; j < inner1; ++j) out[j] = Lerp(src[column[j]], src[column[j] + 1], weight[j * 4]);
        for (j = inner1; j < count; ++j) rim(j);
        return out;
    }

    // The two rows blended down by fv and laid over the buffer row.
    void Down(uint32_t* out, const uint32_t* top, const uint32_t* bottom, uint32_t fv) const {
        const int count = this->count;
        const Finish finish = this->finish;
        int j = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128(), f = _mm_set1_epi16(static_cast<short>(fv));
        for (; j + 4 <= count; j += 4) {
            const __m128i t = Wide::Load(top + j), b = Wide::Load(bottom + j);
            if (Clear(_mm_or_si128(t, b))) continue;
            finish.Put4(out + j, Mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero), f),
                        Mix(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero), f));
        }
#endif
        for (; j < count; ++j) finish.Put(out + j, Lerp(top[j], bottom[j], fv));
    }

    const PremultipliedPicture& picture;
    const Finish& finish;
    int64_t du = 0, first = 0;
    int count = 0, inner0 = 0, inner1 = 0;
    int64_t rowOf[2] = {INT64_MIN, INT64_MIN};
};

// Any transform: each pixel finds its own four picture pixels.
void DrawAnyTransform(const PixelSpan& dst, const PixelRect& box, const PixelRect& bounds,
                      const PremultipliedPicture& picture, const Affine& m, const Finish finish) {
    const int w = picture.width, h = picture.height;
    const int64_t stride = picture.stride;
    auto texel = [&](int64_t ix, int64_t iy) -> uint32_t {
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return 0;
        return picture.pixels[iy * stride + ix];
    };
    const int64_t du = std::llround(static_cast<double>(m.a) * kOne);
    const int64_t dv = std::llround(static_cast<double>(m.b) * kOne);
    for (int y = box.y; y < box.y + box.h; ++y) {
        const RowStart start = StartOfRow(m, bounds, y);
        const int64_t u0 = start.u, v0 = start.v;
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
        auto rim = [&](int64_t x) {
            const int64_t u = u0 + x * du, v = v0 + x * dv;
            const int64_t iu = u >> 16, iv = v >> 16;
            const uint32_t fu = Weight(u);
            const uint32_t top = Lerp(texel(iu, iv), texel(iu + 1, iv), fu);
            const uint32_t bottom = Lerp(texel(iu, iv + 1), texel(iu + 1, iv + 1), fu);
            finish.Put(out + x, Lerp(top, bottom, Weight(v)));
        };
        auto at = [&](int64_t u, int64_t v) { return picture.pixels + (v >> 16) * stride + (u >> 16); };
        for (int64_t x = first; x < inner0; ++x) rim(x);
        int64_t x = inner0;
#if defined(__SSE2__)
        if (inner1 - inner0 >= 4) {
            // Weights come from the low 32 bits of the positions alone, so four of them step on
            // together in one register.
            int64_t u = u0 + x * du, v = v0 + x * dv;
            auto low = [](int64_t p) { return static_cast<int>(static_cast<uint32_t>(p)); };
            __m128i us = _mm_setr_epi32(low(u), low(u + du), low(u + 2 * du), low(u + 3 * du));
            __m128i vs = _mm_setr_epi32(low(v), low(v + dv), low(v + 2 * dv), low(v + 3 * dv));
            const __m128i stepU = _mm_set1_epi32(low(4 * du)), stepV = _mm_set1_epi32(low(4 * dv));
            const __m128i byte = _mm_set1_epi32(0xFF);
            for (; x + 4 <= inner1;
                 x += 4, u += 4 * du, v += 4 * dv, us = _mm_add_epi32(us, stepU), vs = _mm_add_epi32(vs, stepV)) {
                const uint32_t* p0 = at(u, v);
                const uint32_t* p1 = at(u + du, v + dv);
                const uint32_t* p2 = at(u + 2 * du, v + 2 * dv);
                const uint32_t* p3 = at(u + 3 * du, v + 3 * dv);
                const __m128i top01 = Pairs(p0, p1), bottom01 = Pairs(p0 + stride, p1 + stride);
                const __m128i top23 = Pairs(p2, p3), bottom23 = Pairs(p2 + stride, p3 + stride);
                if (Clear(_mm_or_si128(_mm_or_si128(top01, bottom01), _mm_or_si128(top23, bottom23)))) continue;
                __m128i fu = _mm_and_si128(_mm_srli_epi32(us, 8), byte);
                __m128i fv = _mm_and_si128(_mm_srli_epi32(vs, 8), byte);
                fu = _mm_or_si128(fu, _mm_slli_epi32(fu, 16));  // f0 f0 f1 f1 f2 f2 f3 f3
                fv = _mm_or_si128(fv, _mm_slli_epi32(fv, 16));
                const __m128i fu01 = _mm_unpacklo_epi32(fu, fu), fu23 = _mm_unpackhi_epi32(fu, fu);
                const __m128i fv01 = _mm_unpacklo_epi32(fv, fv), fv23 = _mm_unpackhi_epi32(fv, fv);
                const __m128i lo = Mix(Across2(top01, fu01), Across2(bottom01, fu01), fv01);
                const __m128i hi = Mix(Across2(top23, fu23), Across2(bottom23, fu23), fv23);
                finish.Put4(out + x, lo, hi);
            }
        }
#endif
        for (; x < inner1; ++x) {
            const int64_t u = u0 + x * du, v = v0 + x * dv;
            const uint32_t* p = at(u, v);
            const uint32_t fu = Weight(u);
            finish.Put(out + x, Lerp(Lerp(p[0], p[1], fu), Lerp(p[stride], p[stride + 1], fu), Weight(v)));
        }
        for (x = inner1; x < last; ++x) rim(x);
    }
}

}  // namespace

void Transformed(const PixelSpan& dst, const PixelRect& clip, const PixelRect& bounds,
                 const PremultipliedPicture& picture, const Affine& m, PixelTint tint) {
    const PixelRect box = bounds.Intersection(clip);
    if (box.Empty() || tint.a == 0 || picture.width <= 0 || picture.height <= 0) return;
    const Finish finish(tint);
    // Rows start at the same u and keep v along them exactly when nothing turns the picture.
    if (m.c == 0 && std::llround(static_cast<double>(m.b) * kOne) == 0)
        ScaledDraw(picture, finish).Draw(dst, box, bounds, m);
    else
        DrawAnyTransform(dst, box, bounds, picture, m, finish);
}

}  // namespace Engine::PixelBlend
