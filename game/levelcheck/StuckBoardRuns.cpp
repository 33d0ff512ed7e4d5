/*
 * Generates a level's first board over and over from a repeatable seed and tallies the stuck ones.
 * The words and the special level number go either to the caller's probe or to the generator core
 * and then the straight-run finder. The tally is added to the file's summary, and a level that is
 * stuck often enough also gets an error or a warning.
 */
#include <algorithm>

#include "core/localization/CultureInfo.h"
#include "engine/core/Random.h"
#include "game/board/availability/StraightRunFinder.h"
#include "game/board/generation/GameBoardGenerationCore.h"
#include "game/levelcheck/LevelCheckText.h"
#include "game/levelcheck/LevelChecker.h"

// How often the first generated board of a level has no swipeable word.
namespace GameSystem::LevelCheck {

using Core::Localization::CultureInfo;
using Core::Models::Word;

namespace {

// The level's place is kind * 1000003 + level + 1, so level 4 gives 5 for kind 0 and 1000008 for
// kind 1. Unsigned overflow wraps and is part of the mix.
std::uint64_t MixSeed(std::uint64_t seed, LevelFileKind kind, int level) {
    // splitmix64 over the seed and the level's place, so neighbouring levels get unrelated boards.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(kind) * 1000003ull +
                                                      static_cast<std::uint64_t>(level) + 1ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void LevelChecker::CountStuckBoards(const LevelFileRules& rules, const std::string& file, int level,
                                    const std::string& topic, const std::vector<std::string>& levelWords,
                                    LevelFileSummary& summary) {
    const CultureInfo culture = CultureInfo::ForLanguage(rules.language);
    const std::vector<Word> words = Word::FromLevelWords(levelWords, culture);
    const int special =
        UI::Board::GameBoardGenerationCore::SpecialLevelNumberFor(level, rules.kind != LevelFileKind::TurkishDaily);

    // A fixed board is the same every time: one run says it all.
    bool fixed = false;
    if (const auto fixedWords = UI::Board::GameBoardGenerationCore::FixedBoardWords(rules.language, special)) {
        // The sizes must be compared first: std::equal reads as many fixed words as there are
        // level words and would run past a shorter list.
        fixed = words.size() == fixedWords->size() &&
                std::equal(words.begin(), words.end(), fixedWords->begin(),
                           [](const Word& word, const std::string& text) { return word.word == text; });
    }
    const int runs = fixed ? 1 : options.runs;

    // Seeded once per level, outside the loop, so the start does not depend on levels checked
    // earlier and the runs do not all restart the same sequence.
    Engine::Random::Instance().Seed(MixSeed(options.seed, rules.kind, level));
    UI::Board::GameBoardGenerationCore core(rules.language);
    int stuck = 0;
    for (int run = 0; run < runs; ++run) {
        bool isStuck = false;
        if (options.probe) {
            isStuck = options.probe(rules.language, words, special);
        } else {
            core.MakeRun(words, special);
            isStuck = UI::Board::StraightRunFinder::IsStuck(words, core.Board().OccupiedCells());
        }
        if (isStuck) ++stuck;
    }

    // Added before the early return, so levels without a stuck board still count in the total.
    summary.boardRuns += runs;
    summary.stuckRuns += stuck;
    if (stuck == 0) return;
    const StuckBoardCount count{level, runs, stuck, fixed};
    summary.stuckLevels.push_back(count);
    // Tested before the rate, so a stuck fixed board (1 of 1) is an error whatever the warning
    // rate is.
    if (stuck == runs) {
        AddIssue(IssueSeverity::Error, file, level, topic, "",
                 fixed ? std::string("the fixed board has no swipeable word")
                       : "the first board has no swipeable word in every one of " + std::to_string(runs) + " runs");
    } else if (count.Rate() >= options.stuckWarningRate) {
        AddIssue(IssueSeverity::Warning, file, level, topic, "",
                 "the first board has no swipeable word in " + std::to_string(stuck) + " of " + std::to_string(runs) +
                     " runs (" + Percent(count.Rate()) + ")");
    }
}

}  // namespace GameSystem::LevelCheck
