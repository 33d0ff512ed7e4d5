// Start-up cost of the game's synthesised audio, on one core: every clip, each music piece, and the
// whole set as the audio manager's worker makes it.

#include <benchmark/benchmark.h>

#include "core/audio/SoundSynth.h"

namespace {

using Core::Audio::MusicPiece;
using Core::Audio::SoundSynth;

void BM_AllClips(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = SoundSynth::RenderAllClips();
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_AllClips)->Unit(benchmark::kMillisecond);

void BM_MusicPiece(benchmark::State& state) {
    const auto piece = static_cast<MusicPiece>(state.range(0));
    for (auto _ : state) {
        auto clip = SoundSynth::RenderMusic(piece);
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.SetLabel(std::string(SoundSynth::MusicName(piece)));
}
BENCHMARK(BM_MusicPiece)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_EverySoundAndPiece(benchmark::State& state) {
    for (auto _ : state) {
        auto clips = SoundSynth::RenderAllClips();
        benchmark::DoNotOptimize(clips.data());
        for (MusicPiece piece : Core::Audio::kMusicPieces) {
            auto clip = SoundSynth::RenderMusic(piece);
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
}
BENCHMARK(BM_EverySoundAndPiece)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
