// Blending straight into a 540 x 960 software frame buffer: a translucent full-screen dim, a
// picture copied with and without a tint, and a picture turned a little (the swaying leaves of a
// live background) or scaled (a picture between two raster sizes).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/PixelBlend.h"

namespace {

using namespace Engine;

constexpr int kW = 540, kH = 960;

struct Scene {
    std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(kW) * kH, 0xFF336699u);
    std::vector<uint32_t> art;
    int artW, artH;
    Scene(int w, int h) : art(static_cast<size_t>(w) * h), artW(w), artH(h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // An opaque disc with a soft rim in a transparent square.
                const int dx = x - w / 2, dy = y - h / 2;
                const bool inside = dx * dx + dy * dy < (w / 2) * (w / 2);
                art[static_cast<size_t>(y) * w + x] = inside ? 0xFF20A040u : 0u;
            }
    }
    PixelSpan Span() { return {frame.data(), kW, kH, kW}; }
    PremultipliedPicture Picture() const { return {art.data(), artW, artH, artW, false}; }
};

void BM_FillTranslucentScreen(benchmark::State& state) {
    Scene s(4, 4);
    for (auto _ : state) {
        PixelBlend::Fill(s.Span(), {0, 0, kW, kH}, {0, 0, kW, kH}, {10, 10, 40, 214});
        benchmark::DoNotOptimize(s.frame.data());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_CopyPicture(benchmark::State& state) {
    Scene s(300, 300);
    const PixelTint tint{255, 255, 255, static_cast<uint8_t>(state.range(0))};
    for (auto _ : state) {
        PixelBlend::Copy(s.Span(), {0, 0, kW, kH}, s.Picture(), {0, 0, 300, 300}, 100, 200, tint);
        benchmark::DoNotOptimize(s.frame.data());
    }
    state.SetItemsProcessed(state.iterations() * 300 * 300);
}

void BM_TransformedPicture(benchmark::State& state) {
    Scene s(150, 180);
    const float degrees = static_cast<float>(state.range(0));
    const float scale = state.range(1) / 100.0f;
    const Affine toScreen = Affine::Translate({250, 400}) * Affine::RotateDegrees(degrees) *
                            Affine::Scale({scale, scale}) * Affine::Translate({-75, -90});
    const Affine toPicture = toScreen.Inverse();
    const PixelRect bounds{100, 250, 300, 300};
    for (auto _ : state) {
        PixelBlend::Transformed(s.Span(), {0, 0, kW, kH}, bounds, s.Picture(), toPicture, {});
        benchmark::DoNotOptimize(s.frame.data());
    }
    state.SetItemsProcessed(state.iterations() * 150 * 180);
}

BENCHMARK(BM_FillTranslucentScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPicture)->Arg(255)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformedPicture)->Args({2, 100})->Args({30, 100})->Args({0, 104})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
