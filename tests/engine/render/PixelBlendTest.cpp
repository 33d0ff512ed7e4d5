#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PixelBlend.h"

namespace {

using namespace Engine;

constexpr uint32_t kBlack = 0xFF000000u;

int Channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFF);
}

// Channels within one unit of 255 of each other.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 1) return false;
    return true;
}

struct Buffer {
    int w, h;
    std::vector<uint32_t> pixels;
    Buffer(int width, int height, uint32_t fill)
        : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill) {}
    PixelSpan Span() { return {pixels.data(), w, h, w}; }
    PixelRect Whole() const { return {0, 0, w, h}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
};

// A 4 x 2 picture, premultiplied: red, green, blue, half-transparent white on top; opaque
// black below.
struct Picture {
    std::vector<uint32_t> pixels{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u, kBlack, kBlack, kBlack, kBlack};
    PremultipliedPicture View() const { return {pixels.data(), 4, 2, 4, false}; }
};

TEST(PixelBlendTest, PremultiplyScalesColourByAlphaAndFindsOpaquePictures) {
    std::vector<uint32_t> straight{0x80FF0000u, 0x00FFFFFFu, 0xFF123456u};
    EXPECT_FALSE(PixelBlend::Premultiply(straight.data(), 3, 1, 3));
    EXPECT_TRUE(Near(straight[0], 0x80800000u));
    EXPECT_EQ(straight[1], 0u) << "fully transparent has no colour left";
    EXPECT_EQ(straight[2], 0xFF123456u) << "opaque pixels stay";

    std::vector<uint32_t> opaque{0xFF000000u, 0xFFFFFFFFu};
    EXPECT_TRUE(PixelBlend::Premultiply(opaque.data(), 2, 1, 2));

    // And back, for pictures that must be handed to SDL after all: within a step of the
    // original where alpha leaves room for it.
    std::vector<uint32_t> original{0x80FF8040u, 0xFF123456u, 0x00ABCDEFu, 0x10FFFFFFu};
    std::vector<uint32_t> round = original, back(4, 0xDEADBEEFu);
    PixelBlend::Premultiply(round.data(), 4, 1, 4);
    PixelBlend::Unpremultiply(round.data(), 4, 1, 4, back.data(), 4);
    EXPECT_TRUE(Near(back[0], original[0]));
    EXPECT_EQ(back[1], original[1]);
    EXPECT_EQ(back[2], 0u) << "nothing to recover where nothing shows";
    EXPECT_EQ(back[3] >> 24, 0x10u);
    EXPECT_EQ(back[3] & 0xFFFFFFu, 0xFFFFFFu) << "white stays white at low alpha";
}

TEST(PixelBlendTest, FillBlendsOverWhatIsThereInsideTheClipOnly) {
    struct Case {
        const char* what;
        PixelTint color;
        uint32_t expected;
    } cases[] = {
        {"opaque replaces", {10, 20, 30, 255}, 0xFF0A141Eu},
        {"half red over black", {255, 0, 0, 128}, 0xFF800000u},
        {"quarter white over black", {255, 255, 255, 64}, 0xFF404040u},
        {"transparent leaves it", {255, 255, 255, 0}, kBlack},
    };
    for (const Case& k : cases) {
        Buffer b(8, 8, kBlack);
        const PixelRect clip{2, 2, 4, 4};
        PixelBlend::Fill(b.Span(), clip, b.Whole(), k.color);
        EXPECT_TRUE(Near(b.At(3, 3), k.expected)) << k.what << ": " << std::hex << b.At(3, 3);
        EXPECT_EQ(b.At(1, 3), kBlack) << k.what << ": left of the clip";
        EXPECT_EQ(b.At(6, 6), kBlack) << k.what << ": below the clip";
    }
}

TEST(PixelBlendTest, CopyLaysThePictureOverTintedAndClipped) {
    const Picture picture;
    Buffer b(6, 4, kBlack);
    PixelBlend::Copy(b.Span(), b.Whole(), picture.View(), {0, 0, 4, 2}, 1, 1, {});
    EXPECT_EQ(b.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.At(3, 1), 0xFF0000FFu);
    EXPECT_TRUE(Near(b.At(4, 1), 0xFF808080u)) << "half-transparent white over black";
    EXPECT_EQ(b.At(0, 0), kBlack) << "outside the picture";

    Buffer tinted(6, 4, kBlack);
    PixelBlend::Copy(tinted.Span(), {0, 0, 2, 4}, picture.View(), {0, 0, 4, 2}, 0, 0, {255, 0, 255, 128});
    EXPECT_TRUE(Near(tinted.At(0, 0), 0xFF800000u)) << "red at half alpha";
    EXPECT_EQ(tinted.At(1, 0), kBlack) << "green with the green taken out";
    EXPECT_EQ(tinted.At(2, 0), kBlack) << "right of the clip";

    Buffer part(6, 4, kBlack);
    PixelBlend::Copy(part.Span(), part.Whole(), picture.View(), {1, 0, 2, 1}, 0, 0, {});
    EXPECT_EQ(part.At(0, 0), 0xFF00FF00u) << "a part of the picture starts at its own corner";
    EXPECT_EQ(part.At(2, 0), kBlack);
}

TEST(PixelBlendTest, TransformedMatchesACopyWhenUntransformedAndTurnsAQuarter) {
    const Picture picture;
    Buffer copied(8, 8, kBlack), drawn(8, 8, kBlack);
    PixelBlend::Copy(copied.Span(), copied.Whole(), picture.View(), {0, 0, 4, 2}, 2, 3, {});
    // Buffer pixel (x, y) shows picture pixel (x - 2, y - 3).
    const Affine shift{1, 0, 0, 1, -2, -3};
    PixelBlend::Transformed(drawn.Span(), drawn.Whole(), drawn.Whole(), picture.View(), shift, {});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            if (inside)
                EXPECT_EQ(drawn.At(x, y), copied.At(x, y)) << x << "," << y;
            else
                EXPECT_TRUE(Near(drawn.At(x, y), kBlack) || x == 1 || x == 6 || y == 2 || y == 5)
                    << "only the pixel ring round the picture takes its soft edge: " << x << "," << y;
        }

    // A quarter turn: buffer (x, y) shows picture (y, 3 - x), so the top row runs down column 3.
    Buffer turned(4, 4, kBlack);
    const Affine quarter{0, -1, 1, 0, 0, 4};
    PixelBlend::Transformed(turned.Span(), turned.Whole(), turned.Whole(), picture.View(), quarter, {});
    EXPECT_EQ(turned.At(3, 0), 0xFFFF0000u);
    EXPECT_EQ(turned.At(3, 1), 0xFF00FF00u);
    EXPECT_EQ(turned.At(3, 2), 0xFF0000FFu);
    EXPECT_EQ(turned.At(2, 0), kBlack) << "the black row beside it";
}

// A region redrawn alone must come out as the whole frame drawn at once.
TEST(PixelBlendTest, EveryPixelIsTheSameWhateverTheClip) {
    const Picture picture;
    const Affine turnedAndScaled =
        (Affine::Scale({0.4f, 0.45f}) * Affine::RotateDegrees(17.0f) * Affine::Translate({-9.3f, -4.1f}));
    const PixelRect bounds{0, 0, 24, 20};
    Buffer whole(24, 20, 0xFF204060u), pieces(24, 20, 0xFF204060u);
    PixelBlend::Transformed(whole.Span(), whole.Whole(), bounds, picture.View(), turnedAndScaled, {200, 255, 90, 180});
    for (const PixelRect& clip : {PixelRect{0, 0, 7, 20}, PixelRect{7, 0, 17, 9}, PixelRect{7, 9, 17, 11}})
        PixelBlend::Transformed(pieces.Span(), clip, bounds, picture.View(), turnedAndScaled, {200, 255, 90, 180});
    int touched = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            EXPECT_EQ(pieces.At(x, y), whole.At(x, y)) << x << "," << y;
            touched += whole.At(x, y) != 0xFF204060u;
        }
    EXPECT_GT(touched, 40) << "the picture was drawn at all";

    // Copies and fills too, with clips that cut rows at odd places, over a varied background.
    std::vector<uint32_t> art(24 * 20);
    for (size_t i = 0; i < art.size(); ++i)
        art[i] = (static_cast<uint32_t>(i * 37 % 256) << 24) | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    PixelBlend::Premultiply(art.data(), 24, 20, 24);
    const PremultipliedPicture varied{art.data(), 24, 20, 24, false};
    for (const PixelTint tint : {PixelTint{}, PixelTint{255, 255, 255, 77}, PixelTint{30, 200, 255, 201}}) {
        Buffer once(24, 20, 0), cut(24, 20, 0);
        for (size_t i = 0; i < once.pixels.size(); ++i)
            once.pixels[i] = cut.pixels[i] = 0xFF000000u | (i * 97 % 0xFFFFFF);
        PixelBlend::Copy(once.Span(), once.Whole(), varied, {0, 0, 24, 20}, 0, 0, tint);
        PixelBlend::Fill(once.Span(), once.Whole(), once.Whole(), {90, 10, 250, 99});
        for (const PixelRect& clip : {PixelRect{0, 0, 5, 20}, PixelRect{5, 0, 9, 20}, PixelRect{14, 0, 10, 20}}) {
            PixelBlend::Copy(cut.Span(), clip, varied, {0, 0, 24, 20}, 0, 0, tint);
            PixelBlend::Fill(cut.Span(), clip, cut.Whole(), {90, 10, 250, 99});
        }
        EXPECT_EQ(cut.pixels, once.pixels) << "tint alpha " << int{tint.a};
    }
}

TEST(PixelBlendTest, TrianglesCoverEachPixelOnceAndCarryColourAndPicture) {
    // A translucent square as two triangles sharing a diagonal: blended once everywhere.
    const PixelVertex square[4] = {
        {2, 2, {255, 0, 0, 128}}, {10, 2, {255, 0, 0, 128}}, {10, 10, {255, 0, 0, 128}}, {2, 10, {255, 0, 0, 128}}};
    const int fan[6] = {0, 1, 2, 0, 2, 3};
    Buffer b(12, 12, kBlack);
    PixelBlend::Triangles(b.Span(), b.Whole(), square, 4, fan, 6, nullptr);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
            EXPECT_EQ(b.At(x, y), inside ? b.At(5, 5) : kBlack) << x << "," << y;
        }
    EXPECT_TRUE(Near(b.At(5, 5), 0xFF800000u));

    // Corners of three colours mix in the middle; cut into pieces by clips it comes out the same.
    const PixelVertex mixed[3] = {{0, 0, {255, 0, 0, 255}}, {24, 0, {0, 255, 0, 255}}, {0, 24, {0, 0, 255, 255}}};
    const int one[3] = {0, 1, 2};
    Buffer whole(24, 24, kBlack), pieces(24, 24, kBlack);
    PixelBlend::Triangles(whole.Span(), whole.Whole(), mixed, 3, one, 3, nullptr);
    for (const PixelRect& clip : {PixelRect{0, 0, 7, 24}, PixelRect{7, 0, 17, 11}, PixelRect{7, 11, 17, 13}})
        PixelBlend::Triangles(pieces.Span(), clip, mixed, 3, one, 3, nullptr);
    EXPECT_EQ(pieces.pixels, whole.pixels);
    const uint32_t middle = whole.At(7, 7);
    EXPECT_GT(Channel(middle, 16), 60);
    EXPECT_GT(Channel(middle, 8), 60);
    EXPECT_GT(Channel(middle, 0), 60);

    // A textured quad one picture pixel per buffer pixel shows the picture itself.
    const Picture picture;
    const PremultipliedPicture view = picture.View();
    const PixelVertex quad[4] = {{1, 1, {}, 0, 0}, {5, 1, {}, 1, 0}, {5, 3, {}, 1, 1}, {1, 3, {}, 0, 1}};
    Buffer t(6, 4, kBlack);
    PixelBlend::Triangles(t.Span(), t.Whole(), quad, 4, fan, 6, &view);
    EXPECT_EQ(t.At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(t.At(3, 1), 0xFF0000FFu);
    EXPECT_EQ(t.At(2, 2), kBlack);
    EXPECT_EQ(t.At(0, 0), kBlack) << "outside the quad";
}

// The bilinear drawing as it first shipped, one pixel at a time: faster versions must give
// every pixel exactly the same value.
namespace reference {

constexpr uint32_t kLanes = 0x00FF00FFu;

uint32_t Scale(uint32_t p, uint32_t k) {
    uint32_t rb = (p & kLanes) * k + 0x00800080u;
    uint32_t ag = ((p >> 8) & kLanes) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
    return rb | ag;
}

uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t alpha = src >> 24;
    if (alpha == 255) return src;
    if (alpha == 0) return dst;
    return src + Scale(dst, 255 - alpha);
}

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

uint32_t Lerp(uint32_t p0, uint32_t p1, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p0 & kLanes) * g + (p1 & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((p0 >> 8) & kLanes) * g + ((p1 >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

#if defined(__SSE2__)
__m128i Mul(__m128i x, __m128i k) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, k), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

__m128i Alphas(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

uint32_t BilinearOver(const uint32_t* p, int64_t stride, uint32_t fu, uint32_t fv, uint32_t dst, bool plain,
                      __m128i factors) {
    const __m128i zero = _mm_setzero_si128();
    const auto f = static_cast<short>(fu), g = static_cast<short>(256 - fu);
    const __m128i across = _mm_setr_epi16(g, g, g, g, f, f, f, f);
    __m128i top =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero), across);
    __m128i bottom =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)), zero), across);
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

void StepRange(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& x0, int64_t& x1) {
    if (step == 0) {
        if (start < lo || start >= hi) x1 = x0;
        return;
    }
    auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a > 0) == (b > 0))); };
    if (step > 0) {
        x0 = std::max(x0, ceilDiv(lo - start, step));
        x1 = std::min(x1, ceilDiv(hi - start, step));
    } else {
        x0 = std::max(x0, ceilDiv(hi - 1 - start, step));
        x1 = std::min(x1, ceilDiv(lo - 1 - start, step));
    }
}

void ReferenceTransformed(const PixelSpan& dst, const PixelRect& clip, const PixelRect& bounds,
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
        const double px = bounds.x + 0.5, py = y + 0.5;
        const int64_t u0 = std::llround((m.a * px + m.c * py + m.tx - 0.5) * kOne);
        const int64_t v0 = std::llround((m.b * px + m.d * py + m.ty - 0.5) * kOne);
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

}  // namespace reference

// Random premultiplied pixels, a third of them clear and a third opaque; or a soft disc in a
// clear square, the shape of a glow, so runs of clear pixels occur too.
std::vector<uint32_t> RandomPicture(std::mt19937& rng, int w, int h, int stride) {
    std::vector<uint32_t> pixels(static_cast<size_t>(stride) * h);
    auto channel = [&](uint32_t most) { return most == 0 ? 0u : static_cast<uint32_t>(rng() % (most + 1)); };
    auto premultiplied = [&](uint32_t a) { return (a << 24) | (channel(a) << 16) | (channel(a) << 8) | channel(a); };
    const bool disc = rng() % 3 == 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y) * stride + x];
            if (x >= w) {
                p = 0xFFFF00FFu;  // past the row's end: must never show
                continue;
            }
            uint32_t a = 0;
            if (disc) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
                a = r >= 1.0f ? 0u : r < 0.6f ? 255u : static_cast<uint32_t>((1.0f - r) / 0.4f * 255.0f);
            } else {
                const uint32_t pick = rng() % 3;
                a = pick == 0 ? 0u : pick == 1 ? 255u : static_cast<uint32_t>(rng() % 256);
            }
            p = premultiplied(a);
        }
    return pixels;
}

struct DrawCase {
    int w, h;       // picture size
    float sx, sy;   // scale (negative mirrors)
    float degrees;  // turn
    float x, y;     // where the picture's centre lands in the buffer
    PixelTint tint;
};

// Draws the case through both implementations, into buffers alike to start with, and reports
// the first pixel that differs.
void ExpectSameAsReference(std::mt19937& rng, const DrawCase& k, const char* what) {
    constexpr int kBufW = 200, kBufH = 160;
    const int stride = k.w + static_cast<int>(rng() % 3);
    const std::vector<uint32_t> art = RandomPicture(rng, k.w, k.h, stride);
    const PremultipliedPicture picture{art.data(), k.w, k.h, stride, false};
    const Affine toScreen = Affine::Translate({k.x, k.y}) * Affine::RotateDegrees(k.degrees) *
                            Affine::Scale({k.sx, k.sy}) * Affine::Translate({-k.w / 2.0f, -k.h / 2.0f});
    const Affine toPicture = toScreen.Inverse();
    // The box round the drawn shape, a pixel or a few wider each way for the soft rim (where a
    // row's samples start depends on its left edge); it may run past the buffer, which the clip
    // cuts off.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{static_cast<float>(k.w), 0}, Vec2{0, static_cast<float>(k.h)},
                              Vec2{static_cast<float>(k.w), static_cast<float>(k.h)}}) {
        const Vec2 q = toScreen.Apply(corner);
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    const int margin = 1 + static_cast<int>(rng() % 3);
    const int bx = static_cast<int>(std::floor(x0)) - margin, by = static_cast<int>(std::floor(y0)) - margin;
    const PixelRect bounds{bx, by, static_cast<int>(std::ceil(x1)) + margin - bx,
                           static_cast<int>(std::ceil(y1)) + margin - by};
    // Half the draws into the whole buffer, half into a clip cutting across the bounds.
    PixelRect clip{0, 0, kBufW, kBufH};
    if (rng() % 2) {
        const int cx = static_cast<int>(rng() % kBufW), cy = static_cast<int>(rng() % kBufH);
        clip =
            PixelRect{cx, cy, 1 + static_cast<int>(rng() % (kBufW - cx)), 1 + static_cast<int>(rng() % (kBufH - cy))};
    }
    Buffer expected(kBufW, kBufH, 0), actual(kBufW, kBufH, 0);
    for (size_t i = 0; i < expected.pixels.size(); ++i)
        expected.pixels[i] = actual.pixels[i] = (i % 5 == 0 ? 0x80000000u : 0xFF000000u) | (rng() & 0xFFFFFF);
    reference::ReferenceTransformed(expected.Span(), clip, bounds, picture, toPicture, k.tint);
    PixelBlend::Transformed(actual.Span(), clip, bounds, picture, toPicture, k.tint);
    const auto differ = std::mismatch(expected.pixels.begin(), expected.pixels.end(), actual.pixels.begin());
    if (differ.first == expected.pixels.end()) return;
    const auto at = static_cast<int>(differ.first - expected.pixels.begin());
    ADD_FAILURE() << what << ": picture " << k.w << "x" << k.h << " scaled " << k.sx << "," << k.sy << " turned "
                  << k.degrees << " at " << k.x << "," << k.y << " tint " << int{k.tint.r} << "," << int{k.tint.g}
                  << "," << int{k.tint.b} << "," << int{k.tint.a} << ": pixel " << at % kBufW << "," << at / kBufW
                  << " is " << std::hex << *differ.second << " instead of " << *differ.first;
}

TEST(PixelBlendTest, TransformedGivesEveryPixelAsTheOneAtATimeDrawingDid) {
    std::mt19937 rng(20261225);
    const PixelTint white{}, faded{255, 255, 255, 140}, tinted{230, 120, 40, 255}, tintedFaded{90, 200, 255, 77},
        faint{255, 255, 255, 1};
    const DrawCase chosen[] = {
        {1, 1, 3.0f, 3.0f, 0, 100.2f, 80.7f, white},           // one pixel, all rim
        {2, 3, 1.0f, 1.0f, 0, 50.0f, 40.5f, white},            // exactly on the pixel grid
        {40, 30, 1.0f, 1.0f, 0, 60.37f, 50.81f, faded},        // unscaled, between pixels
        {64, 48, 2.0f, 2.0f, 0, 100.0f, 80.0f, white},         // twice as big
        {120, 90, 0.5f, 0.5f, 0, 100.0f, 80.0f, tinted},       // half as big
        {300, 200, 0.8f, 0.8f, 0, 100.3f, 80.6f, white},       // bigger than the buffer
        {90, 70, 1.25f, 1.25f, 0, 99.9f, 79.4f, faded},        // a glow growing
        {90, 70, -1.0f, 1.0f, 0, 100.5f, 80.0f, tintedFaded},  // mirrored left to right
        {90, 70, 0.7f, -1.3f, 0, 100.5f, 80.25f, white},       // mirrored top to bottom
        {50, 60, 3.0f, 0.3f, 0, 100.0f, 80.0f, faint},         // stretched one way, squeezed the other
        {150, 180, 1.0f, 1.0f, 30, 100.0f, 80.0f, white},      // turned
        {60, 40, 1.0f, 1.0f, 90, 100.0f, 80.0f, tinted},       // a quarter turn
        {60, 40, 0.9f, 0.9f, 0.01f, 100.0f, 80.0f, faded},     // turned a hair
        {60, 40, 1.5f, 1.5f, 180, 10.0f, 5.0f, white},         // upside down, half off the buffer
        {80, 80, 1.1f, 1.1f, 0, 195.0f, 150.0f, white},        // off the bottom right
    };
    for (const DrawCase& k : chosen) ExpectSameAsReference(rng, k, "chosen");

    const PixelTint tints[] = {white, faded, tinted, tintedFaded, faint};
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 10000) / 10000.0f; };
    for (int i = 0; i < 160; ++i) {
        DrawCase k{};
        // Mostly small pictures, now and then one up to 300 x 200, kept to at most about the
        // buffer's size on screen so the test stays quick.
        const bool big = i % 8 == 0;
        k.w = 1 + static_cast<int>(rng() % (big ? 300 : 60));
        k.h = 1 + static_cast<int>(rng() % (big ? 200 : 60));
        const float most = std::min(3.0f, 220.0f / static_cast<float>(std::max(k.w, k.h)));
        k.sx = between(0.3f, std::max(0.3f, most));
        k.sy = i % 3 == 0 ? between(0.3f, std::max(0.3f, most)) : k.sx;
        if (rng() % 5 == 0) k.sx = -k.sx;
        if (rng() % 5 == 0) k.sy = -k.sy;
        k.degrees = i % 4 == 0 ? between(-180.0f, 180.0f) : 0.0f;
        k.x = between(-20.0f, 220.0f);
        k.y = between(-20.0f, 180.0f);
        k.tint = tints[rng() % 5];
        ExpectSameAsReference(rng, k, "random");
    }
}

}  // namespace
