// Scrolling the finish screen's progress map from the first level to the last of a 600-level game
// with a 34-theme catalogue: each frame moves the content and draws it, and crossing a section
// border rebuilds the nodes of the three sections in view. One frame must stay well inside the
// 1/60 s budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "ui/progressmap/NewProgressMapUi.h"

namespace {

constexpr int kLevels = 600;
constexpr int kThemes = 34;
// About a finger's flick per frame: the whole map passes in under 2,500 frames.
constexpr float kStep = 36.0f;

std::vector<Core::Data::Theme> Catalogue() {
    std::vector<Core::Data::Theme> themes;
    for (int i = 0; i < kThemes; ++i) {
        Core::Data::Theme t;
        t.themeId = i + 1;
        t.levelRequirement = i * kLevels / kThemes;
        themes.push_back(t);
    }
    return themes;
}

void BM_ScrollProgressMapAcrossAllSections(benchmark::State& state) {
    Engine::SdlPlatform platform;
    Engine::PlatformOptions options;
    options.headless = true;
    std::string error;
    if (!platform.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto previous = Engine::Preferences::Install(std::make_shared<Engine::MemoryPreferences>());
    Engine::Resources::Instance().SetRoot(VK_BENCH_ASSETS);
    {
        Engine::Runtime rt;
        rt.SetResources(&Engine::Resources::Instance());
        Engine::SdlRenderer renderer(platform);
        rt.SetRenderer(&renderer);
        NewProgressMapUi* map = NewProgressMapUi::Create(rt.SceneRoot(), {0, 300}, {1040, 760}, Catalogue(), kLevels);
        map->Group()->alpha = 1.0f;
        map->ShowSectionsWithinRangeAccordingToCurrentLevel(0);
        map->SetTouchBlocked(false);
        const float start = -140.0f;
        const float end = -(map->ContentWidth() - 140.0f);
        float x = start;
        rt.Tick(Engine::Time::kFixedStep);
        int rebuilds = 0;
        int lastSection = map->CurrentSectionIndex();
        for (auto _ : state) {
            x -= kStep;
            if (x < end) x = start;
            map->ScrollContentTo(x);
            platform.PumpEvents(rt);
            rt.Tick(Engine::Time::kFixedStep);
            platform.Present();
            if (map->CurrentSectionIndex() != lastSection) {
                ++rebuilds;
                lastSection = map->CurrentSectionIndex();
            }
        }
        state.counters["sectionChanges"] = static_cast<double>(rebuilds);
    }
    Engine::Preferences::Install(previous);
}
BENCHMARK(BM_ScrollProgressMapAcrossAllSections)->Unit(benchmark::kMillisecond)->Iterations(2400);

}  // namespace

BENCHMARK_MAIN();
