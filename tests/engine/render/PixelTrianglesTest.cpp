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
#include "tests/engine/render/ReferencePixelBlend.h"

using namespace Engine;
using namespace Engine::PixelBlend;

namespace {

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
            ReferenceBlend::Triangles(b, clip, vertices.data(), vertices.size(), indices.data(), indices.size(), tex);
            size_t differ = 0;
            for (size_t i = 0; i < mine.size(); ++i) differ += mine[i] != theirs[i];
            ASSERT_EQ(differ, 0u) << "round " << round;
        }
    }
}

}  // namespace
