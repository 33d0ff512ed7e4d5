// Blending straight into a 540 x 960 software frame buffer: a translucent full-screen dim, a
// picture copied with and without a tint, and a picture turned a little (the swaying leaves of a
// live background) or scaled (a picture between two raster sizes, a glow pulsing on the finish
// screen). The drawn cases report `per_px`, the time per pixel of the drawn box (e.g. 2.1ns).
#include <benchmark/benchmark.h>

#include <cmath>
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
    state.counters["per_px"] =
        benchmark::Counter(150 * 180, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A picture of range(0) x range(1) scaled by range(2) / 100 about the middle of the frame at
// alpha range(3): with range(4) set an opaque photo-like picture, else a translucent glow
// fading out from its middle, clear in its corners.
void BM_ScaledPicture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const float scale = static_cast<float>(state.range(2)) / 100.0f;
    const auto alpha = static_cast<uint8_t>(state.range(3));
    const bool opaque = state.range(4) != 0;
    std::vector<uint32_t> frame(static_cast<size_t>(kW) * kH, 0xFF336699u);
    std::vector<uint32_t> art(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = art[static_cast<size_t>(y) * w + x];
            if (opaque) {
                p = 0xFF000000u | (static_cast<uint32_t>(x * 255 / w) << 16) |
                    (static_cast<uint32_t>(y * 255 / h) << 8) | static_cast<uint32_t>((x + y) & 0xFF);
                continue;
            }
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float fade = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
            const auto a = static_cast<uint32_t>(fade * fade * 255.0f + 0.5f);
            p = (a << 24) | ((a * 250 / 255) << 16) | ((a * 220 / 255) << 8) | (a * 120 / 255);
        }
    const PremultipliedPicture picture{art.data(), w, h, w, opaque};
    const Affine toScreen = Affine::Translate({kW / 2.0f + 0.3f, kH / 2.0f + 0.6f}) * Affine::Scale({scale, scale}) *
                            Affine::Translate({-w / 2.0f, -h / 2.0f});
    const float sw = w * scale, sh = h * scale;
    const int bx = static_cast<int>(std::floor(kW / 2.0f - sw / 2)) - 1,
              by = static_cast<int>(std::floor(kH / 2.0f - sh / 2)) - 1;
    const PixelRect bounds{bx, by, static_cast<int>(std::ceil(sw)) + 3, static_cast<int>(std::ceil(sh)) + 3};
    const PixelSpan span{frame.data(), kW, kH, kW};
    for (auto _ : state) {
        PixelBlend::Transformed(span, {0, 0, kW, kH}, bounds, picture, toScreen.Inverse(), {255, 255, 255, alpha});
        benchmark::DoNotOptimize(frame.data());
    }
    const double pixels = static_cast<double>(bounds.w) * bounds.h;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pixels));
    state.counters["per_px"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FillTranslucentScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyPicture)->Arg(255)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformedPicture)->Args({2, 100})->Args({30, 100})->Args({0, 104})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaledPicture)
    ->Args({400, 400, 80, 140, 0})
    ->Args({400, 400, 125, 140, 0})
    ->Args({300, 200, 80, 255, 1})
    ->Args({300, 200, 125, 255, 1})
    ->Args({300, 200, 50, 255, 1})
    ->Args({300, 200, 200, 255, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
