// How long one board generation run and one availability check take. The level-start search makes
// a run per frame and the checker runs after every found word, so both must stay far below a frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Word.h"
#include "engine/core/Random.h"
#include "game/board/availability/StraightRunFinder.h"
#include "game/board/availability/StraightRunSearch.h"
#include "game/board/generation/BoardSearch.h"
#include "game/board/generation/GameBoardGenerationCore.h"

// Every allocation of the program is counted, so each benchmark can show how many it makes per call.
namespace {
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Allocations per iteration, counted over the timed loop.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& stateIn) : state(stateIn), start(allocationCount.load()) {}
    ~AllocationCounter() {
        state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(allocationCount.load() - start), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state;
    long start;
};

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
    core.MakeRun(words, -1);  // the words are split once per level, not per run
    AllocationCounter allocations(state);
    double attempts = 0;
    for (auto _ : state) {
        core.MakeRun(words, -1);
        attempts += core.LastRunAttempts();
        benchmark::DoNotOptimize(core.GetItemSize({900, 1200}));
    }
    // A run that loses or strands a letter is made again; this is how many tries one run takes.
    state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerationRunEightWordsUpToNine);

// One frame of the level-start search (variant B): a run, and keeping it if it is more compact.
void BM_LevelStartSearchFrame(benchmark::State& state) {
    const auto words = LongWords();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    core.SetBoxSizeLimit(150);
    Engine::Random::Instance().Seed(2);
    GameSystem::UI::Board::LevelStartBoardSearch search(core, GameSystem::UI::Board::BoardSearchVariant::B, words, -1,
                                                        {900, 1200});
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
    GameSystem::UI::Board::StraightRunSearch search;
    search.SetWords(words);
    search.Search(cells);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        search.SetWords(words);
        search.Search(cells);
        benchmark::DoNotOptimize(search.Matches().data());
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["found"] = static_cast<double>(search.Matches().size());
}
BENCHMARK(BM_AvailabilityCheckFullBoard);

// The same with the finder's full answer: the runs with their texts (for the log) and the cells of
// every word found, as the board asks for them.
void BM_AvailabilityCheckFullBoardWithRuns(benchmark::State& state) {
    const auto words = EightWordsUpToNine();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    Engine::Random::Instance().Seed(2);
    core.MakeRun(words, -1);
    const auto cells = core.Board().OccupiedCells();
    AllocationCounter allocations(state);
    for (auto _ : state) {
        auto result = GameSystem::UI::Board::StraightRunFinder::Find(words, cells);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_AvailabilityCheckFullBoardWithRuns);

void BM_StuckCheckFullBoard(benchmark::State& state) {
    const auto words = EightWordsUpToNine();
    GameSystem::UI::Board::GameBoardGenerationCore core;
    Engine::Random::Instance().Seed(2);
    core.MakeRun(words, -1);
    const auto cells = core.Board().OccupiedCells();
    AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(GameSystem::UI::Board::StraightRunFinder::IsStuck(words, cells));
}
BENCHMARK(BM_StuckCheckFullBoard);

}  // namespace

BENCHMARK_MAIN();
