// Triangles are filled a run of pixels a row at a time, and a convex fan of one colour as one
// polygon; this checks them pixel for pixel against the plain form, every pixel of each
// triangle's box tested on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/PixelBlend.h"

using namespace Engine;
using namespace Engine::PixelBlend;

namespace {

constexpr uint32_t kLanes = 0x00FF00FFu;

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
inline uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t alpha = src >> 24;
    if (alpha == 255) return src;
    if (alpha == 0) return dst;
    return src + Scale(dst, 255 - alpha);
}
inline uint32_t Lerp(uint32_t p0, uint32_t p1, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p0 & kLanes) * g + (p1 & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((p0 >> 8) & kLanes) * g + ((p1 >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

// Twice the signed area of (a, b, p): which side of a->b the point p is on.
inline float EdgeAt(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top and left edges own the pixels centred exactly on them (y grows downwards).
inline bool OwnsTies(float ax, float ay, float bx, float by) {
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

void ReferenceTriangles(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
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
                const float ka = wa * inv, kb = wb * inv, kc = wc * inv;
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

struct Case {
    const char* what;
    bool gradient, textured;
    float size;  // how far corners spread
};

TEST(PixelTrianglesTest, RunsOfPixelsMatchTestingEveryPixel) {
    const Case cases[] = {
        {"flat small particles", false, false, 6},
        {"flat large", false, false, 300},
        {"gradient", true, false, 120},
        {"textured", false, true, 120},
        {"textured gradient slivers", true, true, 40},
    };
    std::mt19937 random(17);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto byte = [&] { return static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(random)); };
    std::vector<uint32_t> texels(37 * 23);
    for (uint32_t& t : texels) {
        const uint32_t a = byte();
        t = (a << 24) | ((byte() * a / 255) << 16) | ((byte() * a / 255) << 8) | (byte() * a / 255);
    }
    const PremultipliedPicture picture{texels.data(), 37, 23, 37, false};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (int round = 0; round < 40; ++round) {
            const int w = 160, h = 120;
            std::vector<uint32_t> mine(static_cast<size_t>(w) * h), theirs;
            for (uint32_t& p : mine) p = 0xFF000000u | (static_cast<uint32_t>(byte()) << 8) | byte();
            theirs = mine;
            std::vector<PixelVertex> vertices;
            std::vector<int> indices;
            // A fan around a centre (shared edges) and loose triangles, some past the buffer.
            const float cx = uniform(-20, w + 20), cy = uniform(-20, h + 20);
            const int spokes = 3 + round % 6;
            vertices.push_back({cx, cy, {byte(), byte(), byte(), byte()}, uniform(0, 1), uniform(0, 1)});
            for (int i = 0; i < spokes; ++i) {
                const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(spokes);
                // Every other fan round (convex: filled as one polygon), else ragged.
                const float r = round % 2 == 0 ? k.size * 0.8f : k.size * uniform(0.3f, 1.0f);
                PixelTint c = k.gradient ? PixelTint{byte(), byte(), byte(), byte()} : vertices[0].color;
                vertices.push_back(
                    {cx + r * std::cos(angle), cy + r * std::sin(angle), c, uniform(0, 1), uniform(0, 1)});
            }
            for (int i = 0; i < spokes; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % spokes});
            for (int t = 0; t < 6; ++t) {
                const int first = static_cast<int>(vertices.size());
                const float x = uniform(-10, w + 10), y = uniform(-10, h + 10);
                PixelTint c{byte(), byte(), byte(), byte()};
                for (int v = 0; v < 3; ++v)
                    vertices.push_back({x + uniform(-k.size, k.size), y + uniform(-k.size, k.size),
                                        k.gradient ? PixelTint{byte(), byte(), byte(), byte()} : c, uniform(0, 1),
                                        uniform(0, 1)});
                indices.insert(indices.end(), {first, first + 1, first + 2});
            }
            // Whole pixels and corners on pixel centres and edges, where ties are decided.
            if (round % 4 == 0)
                for (PixelVertex& v : vertices) {
                    v.x = std::round(v.x * 2) / 2;
                    v.y = std::round(v.y * 2) / 2;
                }
            const PixelRect clip = round % 3 == 0 ? PixelRect{0, 0, w, h} : PixelRect{7, 11, w - 30, h - 25};
            const PixelSpan a{mine.data(), w, h, w}, b{theirs.data(), w, h, w};
            const PremultipliedPicture* tex = k.textured ? &picture : nullptr;
            Triangles(a, clip, vertices.data(), vertices.size(), indices.data(), indices.size(), tex);
            ReferenceTriangles(b, clip, vertices.data(), vertices.size(), indices.data(), indices.size(), tex);
            size_t differ = 0;
            for (size_t i = 0; i < mine.size(); ++i) differ += mine[i] != theirs[i];
            ASSERT_EQ(differ, 0u) << "round " << round;
        }
    }
}

}  // namespace
