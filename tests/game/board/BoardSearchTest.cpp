/*
 * Checks how the level-start and shuffle searches choose a board over several steps. Both searches
 * work on the shared generation core: while a search goes on, the core holds the latest run, and
 * once it has finished, the core holds the board that was chosen. The tests therefore copy the
 * core's board after each step and compare the final one with the choice they work out themselves.
 * Randomness is either seeded or scripted through queued draws.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/generation/BoardSearch.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using Core::Models::Letter;
using Core::Models::Word;
using GameSystem::UI::Board::BoardGrid;
using GameSystem::UI::Board::BoardSearchStatus;
using GameSystem::UI::Board::BoardSearchVariant;
using GameSystem::UI::Board::DiffersFromCurrentBoard;
using GameSystem::UI::Board::GameBoardGenerationCore;
using GameSystem::UI::Board::LevelStartBoardSearch;
using GameSystem::UI::Board::ShuffleBoardSearch;
using namespace BoardTestSupport;

// Searches and the tests' own GetItemSize calls must use the same target, or the sizes compared
// below would not match.
const Engine::Vec2 Target{900, 1200};

class BoardSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random source is shared by the whole process, so draws left over from another test
        // are dropped and the seed is fixed. Each test then starts from the same sequence,
        // whatever ran before it.
        Engine::Random::Instance().ClearQueuedDraws();
        Engine::Random::Instance().Seed(2024);
        core.SetBoxSizeLimit(150);
    }
    void TearDown() override { Engine::Random::Instance().ClearQueuedDraws(); }

    GameBoardGenerationCore core;
    std::vector<Word> words = TurkishWords({"bilgisayar", "klavye", "ekran", "fare", "yazıcı", "kablo"});
};

// A copy of one run as it stood after its step; the core overwrites its own board with the next
// run.
struct Candidate {
    BoardGrid grid;
    float size;
    bool differs;
};

TEST_F(BoardSearchTest, VariantAAtLevelStartMakesOneRunAndFinishesAtOnce) {
    LevelStartBoardSearch search(core, BoardSearchVariant::A, words, -1, Target);
    EXPECT_EQ(search.Step(), BoardSearchStatus::Finished);
    EXPECT_EQ(search.RunCount(), 1);
    EXPECT_TRUE(GameBoardGenerationCore::IsSoundBoard(core.Board(), words));
    // A further step after the finish reports the same status and makes no new run.
    EXPECT_EQ(search.Step(), BoardSearchStatus::Finished);
    EXPECT_EQ(search.RunCount(), 1);
}

TEST_F(BoardSearchTest, VariantBAtLevelStartKeepsTheFirstMostCompactRunUntilTheLevelStarts) {
    LevelStartBoardSearch search(core, BoardSearchVariant::B, words, -1, Target);
    std::vector<Candidate> runs;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(search.Step(), BoardSearchStatus::Searching);
        // The differs flag plays no part at level start, where there is no current board to
        // compare with.
        runs.push_back({core.Board(), core.GetItemSize(Target), true});
    }
    search.StopTryingForBetterBoards();
    EXPECT_EQ(search.Step(), BoardSearchStatus::Finished);
    EXPECT_EQ(search.RunCount(), 60) << "the step that sees the stop hands over without another run";

    std::size_t best = 0;
    for (std::size_t i = 1; i < runs.size(); ++i) {
        // The strict comparison keeps the earliest of equally large runs. With sizes 100, 120, 120
        // the second run wins, not the third.
        if (runs[i].size > runs[best].size) best = i;
    }
    EXPECT_EQ(core.Board(), runs[best].grid);
    EXPECT_FLOAT_EQ(search.LargestSize(), runs[best].size);
    // With this many words the runs really differ in compactness, so the search is not trivial.
    EXPECT_LT(runs.front().size, runs[best].size);
}

TEST_F(BoardSearchTest, VariantBAtLevelStartStoppedEarlyStillHandsOverItsFirstRun) {
    LevelStartBoardSearch search(core, BoardSearchVariant::B, words, -1, Target);
    EXPECT_EQ(search.Step(), BoardSearchStatus::Searching);
    // Taken by value, so the later comparison is with the board as it was, not with whatever the
    // core holds by then.
    const BoardGrid first = core.Board();
    search.StopTryingForBetterBoards();
    EXPECT_EQ(search.Step(), BoardSearchStatus::Finished);
    EXPECT_EQ(search.RunCount(), 1);
    EXPECT_EQ(core.Board(), first);
}

// One two-letter word, every draw scripted: first the same layout as now, then the word reversed.
TEST_F(BoardSearchTest, VariantAShuffleRepeatsUntilTheBoardChanges) {
    const auto single = TurkishWords({"ab"});
    // Letters start at row 0 and column 0, so only B needs a column to lay "AB" from left to
    // right.
    Letter b("B", 0, 1);
    b.col = 1;
    const std::vector<Letter> current = {Letter("A", 0, 0), b};
    // Per run: the one-word shuffle, the reversal, the start column in [0, 4).
    Engine::Random::Instance().QueueIntDraws({0, 0, 2, 0, 1, 3});
    ShuffleBoardSearch search(core, BoardSearchVariant::A, single, current, Target);
    // The first three draws, 0, 0, 2, leave the word unreversed, which gives the current layout
    // again, so the search goes on. The next three, 0, 1, 3, reverse it, and the second step
    // finishes.
    EXPECT_EQ(search.Step(1.0f / 60), BoardSearchStatus::Searching);
    EXPECT_EQ(search.Step(1.0f / 60), BoardSearchStatus::Finished);
    EXPECT_EQ(search.RunCount(), 2);
    EXPECT_TRUE(search.FoundDifferentBoard());
    EXPECT_EQ(Picture(core.Board()), std::vector<std::string>{"B 0.1|A 0.0"});
    // All six scripted draws are used up, which shows that the two runs took three each and
    // nothing else drew.
    EXPECT_EQ(Engine::Random::Instance().QueuedDrawCount(), 0u);
}

TEST_F(BoardSearchTest, VariantAShuffleOfABoardWithOneLayoutGivesUp) {
    // Reversing "ana" gives the same letters, so no run can differ from the current board and the
    // run limit has to end the search.
    const auto palindrome = TurkishWords({"ana"});
    core.MakeRun(palindrome, -1);
    ShuffleBoardSearch search(core, BoardSearchVariant::A, palindrome, core.Board().OccupiedCells(), Target);
    // The counter bounds the loop, so a search that never finishes fails the test instead of
    // hanging it.
    int steps = 0;
    while (search.Step(1.0f / 60) == BoardSearchStatus::Searching) ASSERT_LT(++steps, 1000);
    EXPECT_EQ(search.RunCount(), ShuffleBoardSearch::MaxRunsWithoutChange);
    EXPECT_FALSE(search.FoundDifferentBoard());
    EXPECT_TRUE(GameBoardGenerationCore::IsSoundBoard(core.Board(), palindrome));
}

TEST_F(BoardSearchTest, VariantBShuffleRunsAboutOneSecondAndNeverKeepsTheCurrentBoard) {
    core.MakeRun(words, -1);
    // The current cells are saved before the search starts, since its runs replace the board in
    // the same core.
    const std::vector<Letter> current = core.Board().OccupiedCells();
    ShuffleBoardSearch search(core, BoardSearchVariant::B, words, current, Target);

    std::vector<Candidate> runs;
    int steps = 0;
    while (search.Step(0.3f) == BoardSearchStatus::Searching) {
        ++steps;
        runs.push_back({core.Board(), core.GetItemSize(Target), DiffersFromCurrentBoard(core.Board(), current)});
    }
    // Runs at 0.3, 0.6, 0.9 and 1.2 s; the step after the one that passed 1.0 s stops.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(search.RunCount(), 4);
    EXPECT_TRUE(DiffersFromCurrentBoard(core.Board(), current));

    // The first differing run is kept, then only strictly more compact differing ones replace it.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].differs) continue;
        if (!best || runs[i].size > runs[*best].size) best = i;
    }
    // Without a differing run there would be no expected board to compare with, so the test stops
    // here rather than read an empty optional.
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(core.Board(), runs[*best].grid);
}

TEST_F(BoardSearchTest, VariantBShuffleSkipsRunsIdenticalToTheCurrentBoard) {
    const auto single = TurkishWords({"ab"});
    Letter a("A", 0, 0);
    Letter b("B", 0, 1);
    b.col = 1;
    // Three frames of runs: same layout, same layout, reversed; then the stop.
    Engine::Random::Instance().QueueIntDraws({0, 0, 1, 0, 0, 3, 0, 1, 0});
    ShuffleBoardSearch search(core, BoardSearchVariant::B, single, {a, b}, Target);
    EXPECT_EQ(search.Step(0.4f), BoardSearchStatus::Searching);
    EXPECT_EQ(search.Step(0.4f), BoardSearchStatus::Searching);
    EXPECT_FALSE(search.FoundDifferentBoard());
    EXPECT_EQ(search.Step(0.4f), BoardSearchStatus::Searching);
    EXPECT_TRUE(search.FoundDifferentBoard());
    // Three steps of 0.4 s add up to 1.2 s, past the one-second limit, so the fourth step hands
    // over without a run and needs no more draws.
    EXPECT_EQ(search.Step(0.4f), BoardSearchStatus::Finished);
    EXPECT_EQ(Picture(core.Board()), std::vector<std::string>{"B 0.1|A 0.0"});
}

TEST_F(BoardSearchTest, BoxesOutsideTheNewGridCountAsChanged) {
    BoardGrid small(2, 2);
    small.At(0, 0) = Letter("A", 0, 0);
    Letter far("A", 0, 0);
    // Row 5 lies outside the 2 x 2 grid, so the box counts as changed although its letter matches
    // the one at (0, 0).
    far.row = 5;
    EXPECT_TRUE(DiffersFromCurrentBoard(small, {far}));
    Letter same("A", 0, 0);
    EXPECT_FALSE(DiffersFromCurrentBoard(small, {same}));
    // Sits at (0, 0) like the grid's A but carries another letter, and that alone makes the boards
    // differ.
    Letter other("B", 3, 0);
    EXPECT_FALSE(DiffersFromCurrentBoard(small, {Letter("A", 7, 7)})) << "only letters are compared";
    EXPECT_TRUE(DiffersFromCurrentBoard(small, {other}));
}

}  // namespace
