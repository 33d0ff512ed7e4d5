// Triangles filled straight into a 540 x 960 software frame buffer: a burst of particles (small
// quads, two triangles each, one colour) and the feathered edge of a turned panel (a fan and a
// ring whose outer corners fade out).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/PixelBlend.h"

namespace {

using namespace Engine;

// The particle centres further down, 270 and 480, are half of these written as plain numbers, so a
// new frame size has to be carried over there by hand.
constexpr int kW = 540, kH = 960;

void BM_ParticleBurst(benchmark::State& state) {
    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0xFF336699u);
    std::vector<PixelVertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < 200; ++i) {
        // The radius runs from 40 to 236 and a quad reaches at most 10 further, so x stays within
        // 24..516 and no particle is cut by the frame edge.
        const float angle = static_cast<float>(i) * 0.61f, r = 40.0f + static_cast<float>(i % 50) * 4.0f;
        const float x = 270.0f + r * std::cos(angle), y = 480.0f + r * std::sin(angle),
                    s = 4.0f + static_cast<float>(i % 7);
        // Green stays within 120..219 and alpha within 90..249, so both casts fit a byte and no
        // quad is fully opaque or fully clear.
        const PixelTint c{255, static_cast<uint8_t>(120 + i % 100), 60, static_cast<uint8_t>(90 + i % 160)};
        // Taken before the four pushes, so it is the index of this quad's first corner: the fourth
        // particle gets 12 and uses 12, 13, 14 and 12, 14, 15.
        const int first = static_cast<int>(vertices.size());
        vertices.push_back({x - s, y - s, c});
        vertices.push_back({x + s, y - s * 0.6f, c});
        vertices.push_back({x + s * 0.7f, y + s, c});
        vertices.push_back({x - s * 0.8f, y + s * 0.9f, c});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    const PixelSpan span{frame.data(), kW, kH, kW};
    // The geometry is built once outside the loop, so only the fill is timed. The frame is not
    // cleared between passes; each one blends over the last.
    for (auto _ : state) {
        PixelBlend::Triangles(span, {0, 0, kW, kH}, vertices.data(), vertices.size(), indices.data(), indices.size(),
                              nullptr);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ParticleBurst)->Unit(benchmark::kMicrosecond);

// The finish screen's fireworks: rounded squares, each a fan of twenty thin slices.
void BM_RoundedParticleBurst(benchmark::State& state) {
    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0xFF336699u);
    std::vector<PixelVertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < 120; ++i) {
        const float angle = static_cast<float>(i) * 0.61f, r = 40.0f + static_cast<float>(i % 50) * 4.0f;
        const float x = 270.0f + r * std::cos(angle), y = 480.0f + r * std::sin(angle);
        // Inner plus corner gives half again, so the arcs just touch the sides: half 8 gives
        // corner 3.2 and inner 4.8.
        const float half = 4.0f + static_cast<float>(i % 5), corner = half * 0.4f, inner = half - corner;
        const PixelTint c{255, static_cast<uint8_t>(120 + i % 100), 60, static_cast<uint8_t>(90 + i % 160)};
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({x, y, c});
        // The corner centres follow the quadrants in the order the angle sweeps them; in another
        // order the arcs would bulge the wrong way.
        const float cx[4] = {inner, -inner, -inner, inner}, cy[4] = {inner, inner, -inner, -inner};
        for (int k = 0; k < 4; ++k)
            for (int s = 0; s <= 4; ++s) {
                // Counts in quarter turns: k = 1, s = 2 is 1.5 of them, or 135 degrees. Both ends
                // of each arc are included, giving five points a corner.
                const float a = (static_cast<float>(k) + static_cast<float>(s) / 4.0f) * 1.5707963f;
                vertices.push_back({x + cx[k] + corner * std::cos(a), y + cy[k] + corner * std::sin(a), c});
            }
        // Four corners of five points make the 20 rim vertices after the centre. The modulo closes
        // the fan: k = 19 joins base + 20 to base + 1.
        for (int k = 0; k < 20; ++k) indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % 20});
    }
    const PixelSpan span{frame.data(), kW, kH, kW};
    for (auto _ : state) {
        PixelBlend::Triangles(span, {0, 0, kW, kH}, vertices.data(), vertices.size(), indices.data(), indices.size(),
                              nullptr);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_RoundedParticleBurst)->Unit(benchmark::kMicrosecond);

void BM_TurnedPanelWithFeatheredEdge(benchmark::State& state) {
    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0xFF336699u);
    // A 300 x 200 panel turned 12 degrees: centre, inner ring, outer ring a pixel further out.
    const float turn = 0.21f, hw = 150, hh = 100, cx = 270, cy = 480;
    // Both share one colour, so only alpha changes across the edge.
    const PixelTint solid{250, 240, 230, 230}, clear{250, 240, 230, 0};
    std::vector<PixelVertex> vertices{{cx, cy, solid}};
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    // The push order fixes the indices used below: 0 is the centre, 1..4 the inner ring, 5..8 the
    // outer ring.
    for (int ring = 0; ring < 2; ++ring)
        for (const auto& c : corners) {
            // The outer ring is scaled by 1.01, which moves 100 to 101 and 150 to 151.5.
            const float grow = ring == 0 ? 1.0f : 1.0f + 1.0f / hh;
            const float x = c[0] * grow, y = c[1] * grow;
            vertices.push_back({cx + x * std::cos(turn) - y * std::sin(turn),
                                cy + x * std::sin(turn) + y * std::cos(turn), ring == 0 ? solid : clear});
        }
    std::vector<int> indices;
    for (int i = 0; i < 4; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % 4});
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // Two triangles bridge each side between the rings. For the last side i = 3 and j = 0 give
        // 4, 8, 5 and 4, 5, 1.
        indices.insert(indices.end(), {1 + i, 5 + i, 5 + j, 1 + i, 5 + j, 1 + j});
    }
    const PixelSpan span{frame.data(), kW, kH, kW};
    for (auto _ : state) {
        PixelBlend::Triangles(span, {0, 0, kW, kH}, vertices.data(), vertices.size(), indices.data(), indices.size(),
                              nullptr);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_TurnedPanelWithFeatheredEdge)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
