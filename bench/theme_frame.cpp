// A game-screen frame on a live theme background beside the same frame on the plain backdrop:
// 60 letter cells (lip, face, letter), word-slot tiles, a header and a footer, drawn offscreen by
// the software renderer. The background may cost at most a quarter more than the plain frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/Resources.h"
#include "game/themes/ThemeController.h"

namespace {

using namespace Engine;

void BuildBoard(Node* root, bool themed) {
    // The screens' backdrop, which a theme covering it switches off (ThemeBackdropSwitch).
    Node* backdrop = Node::Create("Backdrop", root);
    backdrop->Stretch();
    backdrop->AddComponent<Image>("Sprites/Backgrounds/Splash")->SetEnabled(!themed);
    for (int i = 0; i < 60; ++i) {
        Node* cell = Node::Create("Cell" + std::to_string(i), root);
        cell->sizeDelta = {120, 120};
        cell->anchoredPosition = {static_cast<float>((i % 8) * 126 - 441), static_cast<float>((i / 8) * 126 - 600)};
        Node* lip = Node::Create("Lip", cell);
        lip->Stretch();
        lip->AddComponent<Image>("Sprites/LetterBox/Themes/Theme24/Lip");
        Node* face = Node::Create("Face", cell);
        face->Stretch();
        face->AddComponent<Image>("Sprites/LetterBox/Themes/Theme24/Face");
        Node* letter = Node::Create("Letter", cell);
        letter->Stretch(22);
        letter->AddComponent<Image>("Sprites/LetterBox/Letters/k")->color = Color::Hex(0x3A1A10);
    }
    for (int i = 0; i < 24; ++i) {
        Node* slot = Node::Create("Slot" + std::to_string(i), root);
        slot->sizeDelta = {70, 70};
        slot->anchoredPosition = {static_cast<float>((i % 12) * 76 - 418), static_cast<float>(620 - (i / 12) * 80)};
        auto* tile = slot->AddComponent<Image>();
        tile->cornerRadius = 16;
        tile->color = Color::Hex(0xFFE1CF, 0.26f);
    }
    Node* title = Node::Create("Title", root);
    title->sizeDelta = {900, 96};
    title->anchoredPosition = {0, 760};
    title->AddComponent<Text>()->text = "EVCİL HAYVANLAR";
    Node* footer = Node::Create("Footer", root);
    footer->sizeDelta = {1080, 200};
    footer->anchoredPosition = {0, -860};
    footer->AddComponent<Image>()->color = Color::Hex(0x2B1B7A);
}

void RunFrames(benchmark::State& state, int themeId) {
    SdlPlatform platform;
    PlatformOptions options;
    options.headless = true;
    std::string error;
    if (!platform.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Resources::Instance().SetRoot(Resources::FindRoot());
    Runtime rt;
    rt.SetResources(&Resources::Instance());
    SdlRenderer renderer(platform);
    rt.SetRenderer(&renderer);
    Node* root = rt.SceneRoot();
    if (themeId >= 0) {
        Node* background = Node::Create("Themes", root);
        background->Stretch();
        background->SetSortingOverride(DrawLayer::Background, 1);
        GameSystem::Themes::ThemeController::Create(background, themeId)->StartAnimation(false);
    }
    BuildBoard(root, themeId >= 0);
    // Let the emitters fill the sky and the caches warm up before timing.
    for (int i = 0; i < 300; ++i) rt.Tick(Time::kFixedStep);
    for (auto _ : state) {
        platform.PumpEvents(rt);
        rt.Tick(Time::kFixedStep);
        platform.Present();
    }
}

void BM_GameFramePlainBackdrop(benchmark::State& state) {
    RunFrames(state, -1);
}
BENCHMARK(BM_GameFramePlainBackdrop)->Unit(benchmark::kMillisecond);

// Theme 24 throws balloons, stars and meteors from four emitters; 11 the densest snow; 33 four
// big clouds; 31 a bell and a flapping bird over a city of windows.
void BM_GameFrameOnTheme(benchmark::State& state) {
    RunFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GameFrameOnTheme)->Arg(24)->Arg(11)->Arg(33)->Arg(31)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
