/*
 * Turns generated boards into text and compares it with stored results, as a 64-bit digest or, for
 * one board, cell by cell. The generator draws from the one shared Engine::Random instance, so
 * each test seeds it before the first run, and any extra or missing draw shifts the boards that
 * follow. A GameBoardGenerationCore holds just its latest board, which is why the text is
 * collected after each run or search and before the next one replaces it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/localization/CultureInfo.h"
#include "core/models/Word.h"
#include "engine/core/Random.h"
#include "game/board/availability/StraightRunFinder.h"
#include "game/board/generation/BoardSearch.h"
#include "game/board/generation/GameBoardGenerationCore.h"
#include "tests/game/board/BoardTestSupport.h"

// Pins the boards that fixed seeds give, run after run, and what the availability search finds on
// them: a faster generator or search must lay out and find exactly the same, so that a --seed
// replays a session and the level checker's counts stay comparable.
namespace {

using Core::Localization::CultureInfo;
using Core::Models::Word;
using GameSystem::UI::Board::BoardSearchVariant;
using GameSystem::UI::Board::GameBoardGenerationCore;
using GameSystem::UI::Board::LevelStartBoardSearch;
using GameSystem::UI::Board::ShuffleBoardSearch;
using GameSystem::UI::Board::StraightRunFinder;

constexpr Engine::Vec2 Target{900.0f, 1200.0f};

// Takes the bytes in order, xor first and then multiply, with the product wrapping modulo 2^64.
// Reading them as unsigned char matters for Turkish letters: their UTF-8 bytes are above 127 and
// would be sign-extended from a signed char, giving another hash on some platforms.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Every run's grid, attempt count and the words found on it, as one text.
std::string RunsText(GameBoardGenerationCore& core, const std::vector<Word>& words, int runs) {
    std::string text;
    for (int run = 0; run < runs; ++run) {
        // The generator is not reseeded between runs, so run 5 depends on the draws of runs 0 to
        // 4. One changed draw alters the rest of the text, not just its own run.
        core.MakeRun(words, -1);
        text += core.Board().ToString();
        text += "attempts " + std::to_string(core.LastRunAttempts()) + (core.LastRunUsedFallback() ? " stacked" : "");
        // std::to_string prints a float with six decimals, so a change in the size smaller than
        // that may not reach the digest.
        text += " size " + std::to_string(core.GetItemSize(Target)) + "\n";
        const auto cells = core.Board().OccupiedCells();
        text += StraightRunFinder::LinesLogText(StraightRunFinder::Find(words, cells)) + "\n";
        text += StraightRunFinder::AvailableLogText(StraightRunFinder::Find(words, cells), cells) + "\n";
    }
    return text;
}

struct PinnedCase {
    const char* name;
    std::vector<std::string> words;
    bool english;
    std::uint64_t seed;
    std::uint64_t digest;
};

TEST(GeneratedBoardsTest, FixedSeedsGiveTheSameBoardsAndFinds) {
    // The digests cover the exact text built by RunsText, so changing its wording, the run count
    // of 12, Target or the box size limit changes them as much as a different board does.
    const std::vector<PinnedCase> cases = {
        {"eight words up to nine letters",
         {"klavyeler", "ekranlar", "hoparlör", "yazıcılar", "tarayıcı", "modemler", "kablolar", "çağrı"},
         false,
         7,
         17869513687512200454ull},
        {"seven words, dotted and dotless i",
         {"ışık", "iğne", "şeker", "göz", "üzüm", "çiçek", "ağaç"},
         false,
         11,
         16867224155865609194ull},
        {"five english words", {"apple", "bread", "cheese", "dough", "egg"}, true, 3, 16259238658809072164ull},
        {"three short words", {"cat", "dog", "emu"}, true, 42, 1805653099022927016ull},
        {"many long words stack in rows",
         {"abcdefghij", "bcdefghijk", "cdefghijkl", "defghijklm", "efghijklmn", "fghijklmno", "ghijklmnop",
          "hijklmnopq", "ijklmnopqr"},
         true,
         5,
         12358732439799581018ull},
    };
    for (const PinnedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& culture = c.english ? CultureInfo::English() : CultureInfo::Turkish();
        const auto words = Word::FromLevelWords(c.words, culture);
        GameBoardGenerationCore core;
        core.SetBoxSizeLimit(150);
        Engine::Random::Instance().Seed(c.seed);
        const std::string text = RunsText(core, words, 12);
        // The digest tells only that something differs; the full text is printed on failure so
        // that it can be compared with a run that passed.
        EXPECT_EQ(Fnv1a(text), c.digest) << text;
    }
}

// One board in full, so a change shows what moved.
TEST(GeneratedBoardsTest, SeedSevenFirstBoard) {
    const auto words = Word::FromLevelWords(
        {"klavyeler", "ekranlar", "hoparlör", "yazıcılar", "tarayıcı", "modemler", "kablolar", "çağrı"},
        CultureInfo::Turkish());
    GameBoardGenerationCore core;
    Engine::Random::Instance().Seed(7);
    core.MakeRun(words, -1);
    // The top row comes first and the last line is row 0. Bars separate columns, and "K 0.0" is
    // letter 0 of word 0, KLAVYELER, which climbs column 9 from row 1. TARAYICI (word 4) is split
    // between rows 1 and 3: it lies straight only once words 1, 2 and 3 are gone and its letters
    // have dropped to row 0.
    const std::vector<std::string> expected = std::vector<std::string>{
        "|||||||||R 0.8",
        "|||||||||E 0.7",
        "|||||||||L 0.6",
        "|||||||||E 0.5",
        "Ç 7.0|||||||||Y 0.4",
        "A 7.1|||M 5.4|E 5.3|D 5.2|O 5.1|M 5.0||V 0.3",
        "Ğ 7.2||K 6.0|A 6.1|B 6.2|L 6.3|O 6.4|L 6.5|A 6.6|R 6.7",
        "R 7.3|E 5.6|L 5.5|R 4.2|A 4.3|Y 4.4|I 4.5|C 4.6|I 4.7|A 0.2",
        "I 7.4|R 2.7|Ö 2.6|L 2.5|R 2.4|A 2.3|P 2.2|O 2.1|H 2.0|L 0.1",
        "R 5.7|T 4.0|A 4.1|I 3.5|C 3.4|I 3.3|Z 3.2|A 3.1|Y 3.0|K 0.0",
        "R 3.8|A 3.7|L 3.6|E 1.0|K 1.1|R 1.2|A 1.3|N 1.4|L 1.5|A 1.6|R 1.7",
    };
    EXPECT_EQ(BoardTestSupport::Picture(core.Board()), expected) << core.Board().ToString();
}

// The searches keep the same candidates: the chosen grid after a few frames of each.
TEST(GeneratedBoardsTest, SearchesChooseTheSameBoards) {
    const auto words =
        Word::FromLevelWords({"kalem", "defter", "silgi", "çanta", "kitap", "ışık"}, CultureInfo::Turkish());
    GameBoardGenerationCore core;
    core.SetBoxSizeLimit(150);
    // Seeded once for all three searches, which run on the same core. Each one starts from the
    // random state and the board the one before it left, so their order is part of the pinned
    // result.
    Engine::Random::Instance().Seed(19);
    LevelStartBoardSearch start(core, BoardSearchVariant::B, words, -1, Target);
    for (int frame = 0; frame < 10; ++frame) start.Step();
    start.StopTryingForBetterBoards();
    start.Step();
    std::string text = core.Board().ToString() + std::to_string(start.LargestSize()) + "\n";

    ShuffleBoardSearch shuffleA(core, BoardSearchVariant::A, words, core.Board().OccupiedCells(), Target);
    // The step is a constant, not a measured frame time. The loop ends only on Finished, so a
    // search that never reports it hangs the test.
    while (shuffleA.Step(0.02f) != GameSystem::UI::Board::BoardSearchStatus::Finished) {
    }
    text += core.Board().ToString() + std::to_string(shuffleA.RunCount()) + "\n";

    ShuffleBoardSearch shuffleB(core, BoardSearchVariant::B, words, core.Board().OccupiedCells(), Target);
    while (shuffleB.Step(0.1f) != GameSystem::UI::Board::BoardSearchStatus::Finished) {
    }
    text += core.Board().ToString() + std::to_string(shuffleB.RunCount()) + " " +
            std::to_string(shuffleB.LargestSize()) + "\n";
    EXPECT_EQ(Fnv1a(text), 16684655899078052536ull) << text;
}

}  // namespace
