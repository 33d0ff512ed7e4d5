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
#include "tests/engine/render/ReferencePixelBlend.h"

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
    ReferenceBlend::Transformed(expected.Span(), clip, bounds, picture, toPicture, k.tint);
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
