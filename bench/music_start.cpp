// What starting the music costs: opening the four music files the build made and starting the menu
// piece from its file (what the game does now), against making one piece in code and handing it to
// the mixer as a clip (what a game without its music files does, once per piece played). Runs on
// SDL's dummy sound device unless SDL_AUDIODRIVER says otherwise.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/audio/Pcm16.h"
#include "core/audio/SoundSynth.h"
#include "engine/sdl/SdlAudio.h"

namespace {

using Core::Audio::MusicPiece;
using Core::Audio::SoundSynth;

// The assets folder beside this program, where the build puts the music.
std::filesystem::path MusicDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets" /
           std::string(Core::Audio::AudioManager::MusicFolder);
}

Engine::SdlAudio::FileFinder MusicFinder() {
    return [](std::string_view resource) -> std::optional<std::filesystem::path> {
        auto file = MusicDir() / (std::filesystem::path(std::string(resource)).filename().string() + ".wav");
        if (std::filesystem::exists(file)) return file;
        return std::nullopt;
    };
}

void BM_OpenMusicFilesAndStartTheMenuPiece(benchmark::State& state) {
    Engine::SdlAudio audio(MusicFinder());
    if (!audio.HasDevice()) {
        state.SkipWithError("no sound device");
        return;
    }
    for (auto _ : state) {
        for (MusicPiece piece : Core::Audio::kMusicPieces) {
            const std::string name(SoundSynth::MusicName(piece));
            std::string error;
            if (!audio.LoadMusic(name, "Music/" + name, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        benchmark::DoNotOptimize(audio.PlayMusic(SoundSynth::MusicName(MusicPiece::Menu), 0.4f, true));
        audio.StopMusic();
    }
}
BENCHMARK(BM_OpenMusicFilesAndStartTheMenuPiece)->Unit(benchmark::kMillisecond);

void BM_SynthesiseTheMenuPieceAndStartItAsAClip(benchmark::State& state) {
    Engine::SdlAudio audio;
    if (!audio.HasDevice()) {
        state.SkipWithError("no sound device");
        return;
    }
    for (auto _ : state) {
        Core::Audio::SynthClip clip = SoundSynth::RenderMusic(MusicPiece::Menu);
        const std::vector<int16_t> pcm = Core::Audio::ToPcm16(clip.samples);
        audio.RegisterClip(clip.name, std::span<const int16_t>(pcm), clip.sampleRate, clip.channels);
        benchmark::DoNotOptimize(audio.PlayMusic(clip.name, 0.4f, true));
        audio.StopMusic();
        audio.UnloadClip(clip.name);
    }
}
BENCHMARK(BM_SynthesiseTheMenuPieceAndStartItAsAClip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
