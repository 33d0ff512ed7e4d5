// How long one board generation run and one availability check take. The level-start search makes
// a run per frame and the checker runs after every found word, so both must stay far below a frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Word.h"
#include "engine/core/Random.h"
#include "game/board/availability/StraightRunFinder.h"
#include "game/board/generation/BoardSearch.h"
#include "game/board/generation/GameBoardGenerationCore.h"

namespace {

std::vector<Core::Models::Word> LongWords() {
    return Core::Models::Word::FromLevelWords(
        {"bilgisayar", "klavyeler", "ekranlar", "hoparlör", "yazıcılar", "tarayıcı", "modemler", "kablolar"},
        Core::Localization::CultureInfo::Turkish());
}

void BM_GenerationRunEightLongWords(benchmark::State& state) {
    const auto words = LongWords();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    core.SetBoxSizeLimit(150);
    Engine::Random::Instance().Seed(1);
    for (auto _ : state) {
        core.MakeRun(words, -1);
        benchmark::DoNotOptimize(core.GetItemSize({900, 1200}));
    }
}
BENCHMARK(BM_GenerationRunEightLongWords);

// The case of the speed goal: eight words of up to nine letters, Turkish letters among them.
std::vector<Core::Models::Word> EightWordsUpToNine() {
    return Core::Models::Word::FromLevelWords(
        {"klavyeler", "ekranlar", "hoparlör", "yazıcılar", "tarayıcı", "modemler", "kablolar", "çağrı"},
        Core::Localization::CultureInfo::Turkish());
}

void BM_GenerationRunEightWordsUpToNine(benchmark::State& state) {
    const auto words = EightWordsUpToNine();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    core.SetBoxSizeLimit(150);
    Engine::Random::Instance().Seed(1);
    for (auto _ : state) {
        core.MakeRun(words, -1);
        benchmark::DoNotOptimize(core.GetItemSize({900, 1200}));
    }
}
BENCHMARK(BM_GenerationRunEightWordsUpToNine);

// One frame of the level-start search (variant B): a run, and keeping it if it is more compact.
void BM_LevelStartSearchFrame(benchmark::State& state) {
    const auto words = LongWords();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    core.SetBoxSizeLimit(150);
    Engine::Random::Instance().Seed(2);
    GameSystem::UI::Board::LevelStartBoardSearch search(core, GameSystem::UI::Board::BoardSearchVariant::B, words,
                                                        -1, {900, 1200});
    search.Step();
    for (auto _ : state) benchmark::DoNotOptimize(search.Step());
}
BENCHMARK(BM_LevelStartSearchFrame);

void BM_StraightRunFinderFullBoard(benchmark::State& state) {
    const auto words = LongWords();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    Engine::Random::Instance().Seed(2);
    core.MakeRun(words, -1);
    const auto cells = core.Board().OccupiedCells();
    for (auto _ : state) {
        auto result = GameSystem::UI::Board::StraightRunFinder::Find(words, cells);
        benchmark::DoNotOptimize(result);
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_StraightRunFinderFullBoard);

// The availability check of the speed goal: every cell of a freshly generated board of the eight
// words, none solved, as the level checker asks it (is the board stuck?) and as the board asks it
// after a found word (which words, by which cells).
void BM_AvailabilityCheckFullBoard(benchmark::State& state) {
    const auto words = EightWordsUpToNine();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    Engine::Random::Instance().Seed(2);
    core.MakeRun(words, -1);
    const auto cells = core.Board().OccupiedCells();
    for (auto _ : state) {
        auto result = GameSystem::UI::Board::StraightRunFinder::Find(words, cells);
        benchmark::DoNotOptimize(result);
    }
    state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_AvailabilityCheckFullBoard);

void BM_StuckCheckFullBoard(benchmark::State& state) {
    const auto words = EightWordsUpToNine();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    Engine::Random::Instance().Seed(2);
    core.MakeRun(words, -1);
    const auto cells = core.Board().OccupiedCells();
    for (auto _ : state) benchmark::DoNotOptimize(GameSystem::UI::Board::StraightRunFinder::IsStuck(words, cells));
}
BENCHMARK(BM_StuckCheckFullBoard);

}  // namespace

BENCHMARK_MAIN();
