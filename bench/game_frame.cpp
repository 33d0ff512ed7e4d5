// Frames of the real game screen while the autoplay bot plays levels, drawn offscreen by the
// software renderer at 540 x 960: median, 95th percentile and worst frame over the played levels
// (milliseconds; the frame budget is 20 ms at 50 fps). The plain-board variants switch the live
// theme background off, leaving the still backdrop behind the board. The game runs at 50 frames
// a second and its picture rasteriser threads work in the rest of each frame; frames here are
// drawn back to back, so after each one those threads get what is left of its 20 ms (not
// counted in the frame). Beside the wall-clock figures, the main thread's own CPU time per frame
// (cpu_*): on a shared machine the wall clock also counts time the thread was not running.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Audio.h"
#include "engine/services/Haptics.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/themes/ThemeController.h"
#include "game/themes/ThemeManager.h"

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Past the splash and the first topic card: the board of level 1 is on screen.
constexpr int kWarmUpFrames = 450;
constexpr int kMeasuredFrames = 3000;

// fullRedraw: every frame drawn whole, as a GPU back buffer or a first frame must be.
void RunGameFrames(benchmark::State& state, bool fullRedraw, bool liveBackground) {
    Engine::SdlPlatform platform;
    Engine::PlatformOptions options;
    options.headless = true;
    std::string error;
    if (!platform.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::Resources::Instance().SetRoot(VK_BENCH_ASSETS);
    Engine::Random::Instance().Seed(7);
    auto previous = Engine::Preferences::Install(std::make_shared<Engine::MemoryPreferences>());
    Engine::AudioService::Install(std::make_unique<Engine::NullAudioService>());
    Engine::HapticsService::Install(std::make_unique<Engine::CountingHaptics>());
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vk_bench_game_frame";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    std::vector<double> frameMs, cpuMs;
    {
        Engine::Runtime runtime;
        runtime.SetResources(&Engine::Resources::Instance());
        Engine::SdlRenderer renderer(platform);
        runtime.SetRenderer(&renderer);
        App::GameSettings settings;
        settings.options.headless = true;
        settings.options.seed = 7;
        settings.options.autoplay = 1000;
        settings.dataFolder = data;
        App::GameSession session(runtime, settings);
        if (!session.Start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto frame = [&] {
            if (fullRedraw) renderer.Invalidate();
            platform.PumpEvents(runtime);
            session.BeforeFrame();
            runtime.Tick(Engine::Time::kFixedStep);
            session.AfterFrame(platform);
            platform.Present();
        };
        auto restOfFrame = [&](std::chrono::steady_clock::time_point began) {
            renderer.WaitForBackgroundWork(began + std::chrono::milliseconds(20));
        };
        for (int i = 0; i < kWarmUpFrames; ++i) {
            // Once the game screen has made its background: fade it out for good.
            if (!liveBackground && i == kWarmUpFrames / 2) {
                auto* themes = GameSystem::Themes::ThemeManager::Instance();
                auto* theme = themes ? themes->CurrentTheme() : nullptr;
                if (!theme) {
                    state.SkipWithError("no theme background to switch off");
                    return;
                }
                theme->StopAnimation();
            }
            const auto began = std::chrono::steady_clock::now();
            frame();
            restOfFrame(began);
        }
        for (auto _ : state) {
            frameMs.clear();
            cpuMs.clear();
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ThreadCpuMs();
                frame();
                frameMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                cpuMs.push_back(ThreadCpuMs() - cpuStart);
                restOfFrame(start);
            }
        }
    }
    Engine::AudioService::Install(nullptr);
    Engine::HapticsService::Install(nullptr);
    Engine::Preferences::Install(previous);
    std::filesystem::remove_all(data);

    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    auto at = [](const std::vector<double>& v, double q) {
        return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    state.counters["median_ms"] = at(frameMs, 0.5);
    state.counters["p95_ms"] = at(frameMs, 0.95);
    state.counters["worst_ms"] = frameMs.back();
    state.counters["median_share_of_20ms"] = at(frameMs, 0.5) / 20.0;
    state.counters["cpu_median_ms"] = at(cpuMs, 0.5);
    state.counters["cpu_p95_ms"] = at(cpuMs, 0.95);
    state.counters["cpu_worst_ms"] = cpuMs.back();
}
void BM_GameScreenFrame(benchmark::State& state) {
    RunGameFrames(state, false, true);
}
void BM_GameScreenFrameFullRedraw(benchmark::State& state) {
    RunGameFrames(state, true, true);
}
void BM_GameScreenFramePlainBoard(benchmark::State& state) {
    RunGameFrames(state, false, false);
}
void BM_GameScreenFramePlainBoardFullRedraw(benchmark::State& state) {
    RunGameFrames(state, true, false);
}
BENCHMARK(BM_GameScreenFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreenFrameFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreenFramePlainBoard)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreenFramePlainBoardFullRedraw)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
