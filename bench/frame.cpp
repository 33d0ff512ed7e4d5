// One full frame of a busy scene: 500 nodes with rounded panels, pictures and labels, a tween on
// every tenth node, drawn offscreen by the software renderer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/Resources.h"
#include "engine/time/Tween.h"

namespace {

void BuildScene(Engine::Runtime& rt, int count) {
    using namespace Engine;
    Node* root = rt.SceneRoot();
    Node::Create("Backdrop", root)->AddComponent<Image>("Sprites/Backgrounds/Splash");
    for (int i = 0; i < count; ++i) {
        Node* n = Node::Create("Cell" + std::to_string(i), root);
        n->sizeDelta = {60, 60};
        n->anchoredPosition = {static_cast<float>((i % 16) * 64 - 500), static_cast<float>((i / 16) * 60 - 900)};
        if (i % 5 == 4) {
            auto* t = n->AddComponent<Text>();
            t->text = "Ş" + std::to_string(i % 10);
            t->fontSize = 40;
        } else {
            auto* img = n->AddComponent<Image>();
            img->cornerRadius = 14;
            img->color = Color::Hex(0xFFF7E8);
        }
        if (i % 10 == 0) TweenRotate(n, 720.0f, 100.0f).SetEase(Ease::Linear);
    }
}

void BM_Frame500Nodes(benchmark::State& state) {
    Engine::SdlPlatform platform;
    Engine::PlatformOptions options;
    options.headless = true;
    std::string error;
    if (!platform.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::Resources::Instance().SetRoot(Engine::Resources::FindRoot());
    Engine::Runtime rt;
    rt.SetResources(&Engine::Resources::Instance());
    Engine::SdlRenderer renderer(platform);
    rt.SetRenderer(&renderer);
    BuildScene(rt, static_cast<int>(state.range(0)));
    rt.Tick(Engine::Time::kFixedStep);  // warm the picture and glyph caches
    for (auto _ : state) {
        platform.PumpEvents(rt);
        rt.Tick(Engine::Time::kFixedStep);
        platform.Present();
    }
}
// Reported time is milliseconds per frame.
BENCHMARK(BM_Frame500Nodes)->Arg(500)->Unit(benchmark::kMillisecond);

// The same frame without drawing pixels: update, tweens and the draw-list pass.
void BM_Frame500NodesNoPixels(benchmark::State& state) {
    Engine::Runtime rt;
    BuildScene(rt, static_cast<int>(state.range(0)));
    for (auto _ : state) rt.Tick(Engine::Time::kFixedStep);
}
BENCHMARK(BM_Frame500NodesNoPixels)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
