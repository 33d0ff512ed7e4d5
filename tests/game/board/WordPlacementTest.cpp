#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/board/generation/GameBoardGenerationCore.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using Core::Models::Letter;
using Core::Models::Word;
using GameSystem::UI::Board::BoardGrid;
using GameSystem::UI::Board::GameBoardGenerationCore;
using namespace BoardTestSupport;

class WordPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::Instance().ClearQueuedDraws(); }
    void TearDown() override { Engine::Random::Instance().ClearQueuedDraws(); }

    static void Script(const std::vector<int>& draws) { Engine::Random::Instance().QueueIntDraws(draws); }
    static std::size_t DrawsLeft() { return Engine::Random::Instance().QueuedDrawCount(); }

    GameBoardGenerationCore core;
};

std::vector<std::string> Repeat(const std::string& text, int count) {
    return std::vector<std::string>(count, text);
}

TEST_F(WordPlacementTest, GridSizeFollowsLongestWordAndWordCount) {
    struct Case {
        std::vector<std::string> words;
        int width;
        int height;
    };
    const std::vector<Case> cases = {
        {{}, 3, 4},
        {{"KALEM", "KİTAP", "SİLGİS"}, 9, 10},  // longest 6, three words
        {{"KAR", "SOĞUK", "OCAK"}, 8, 9},       // letters, not bytes: SOĞUK is 5
        {Repeat("ABCDEF", 7), 9, 11},           // L <= 6 with seven words
        {{"ABCDEFG", "AB"}, 9, 10},
        {Repeat("ABCDEFG", 7), 9, 11},
        {{"ABCDEFGHI", "AB"}, 11, 11},
        {Repeat("ABCDEFGH", 8), 10, 11},
    };
    for (const Case& c : cases) {
        core.SetBoardSize(TurkishWords(c.words));
        EXPECT_EQ(core.MaxWidth(), c.width) << c.words.size() << " words";
        EXPECT_EQ(core.MaxHeight(), c.height) << c.words.size() << " words";
    }
}

TEST_F(WordPlacementTest, VerticalWordCountDependsOnWordCount) {
    struct Case {
        int words;
        std::vector<int> script;
        int expected;
    };
    const std::vector<Case> cases = {
        {0, {}, 0},  {2, {}, 0}, {3, {0}, 0}, {3, {1}, 1}, {4, {}, 2}, {5, {2}, 2},
        {5, {3}, 3}, {6, {}, 3}, {7, {3}, 3}, {7, {4}, 4}, {8, {}, 4}, {12, {}, 4},
    };
    for (const Case& c : cases) {
        Script(c.script);
        EXPECT_EQ(core.DecideVerticalWordCount(c.words), c.expected) << c.words << " words";
        EXPECT_EQ(DrawsLeft(), 0u) << c.words << " words";
    }
    // The draws' ranges: [0, 2) for three words, [2, 4) for five, [3, 5) for seven.
    for (const auto& [words, outside] : std::vector<std::pair<int, int>>{{3, 2}, {5, 1}, {5, 4}, {7, 5}, {7, 2}}) {
        Engine::Random::Instance().ClearQueuedDraws();
        Script({outside});
        EXPECT_THROW(core.DecideVerticalWordCount(words), std::out_of_range) << words << " words";
    }
}

TEST_F(WordPlacementTest, ReversalNeverLetsReversedWordsRunAhead) {
    core.SetDirectionCounts(1, 2);
    Script({1});
    EXPECT_FALSE(core.DecideIsReversed());
    EXPECT_EQ(DrawsLeft(), 1u) << "no draw when reversed words lead";
    EXPECT_EQ(core.StraightWordCount(), 2);

    Engine::Random::Instance().ClearQueuedDraws();
    core.SetDirectionCounts(1, 1);
    Script({1, 0});
    EXPECT_TRUE(core.DecideIsReversed());
    EXPECT_EQ(core.ReversedWordCount(), 2);
    EXPECT_FALSE(core.DecideIsReversed());  // 2 > 1: straight, and the queued 0 is left
    EXPECT_EQ(DrawsLeft(), 1u);
}

// Three words, every draw scripted: KAR is laid under OCAK's first letter, SOĞUK stands reversed
// in column 6. OCAK lies straight only once KAR is gone.
TEST_F(WordPlacementTest, CompleteRunWithScriptedDrawsGivesKnownGrid) {
    const auto words = TurkishWords({"kar", "soğuk", "ocak"});
    Script({1, 2, 2, 1, 0, 2, 1, 1, 0, 0, 0});
    core.MakeRun(words, -1);

    EXPECT_EQ(DrawsLeft(), 0u);
    EXPECT_EQ(core.LastRunAttempts(), 1);
    EXPECT_EQ(core.MaxWidth(), 8);
    EXPECT_EQ(core.MaxHeight(), 9);
    const std::vector<std::string> expected = {
        "||||||S 1.0", "||||||O 1.1", "||||||Ğ 1.2", "||O 2.0||||U 1.3", "K 0.0|A 0.1|R 0.2|C 2.1|A 2.2|K 2.3|K 1.4",
    };
    EXPECT_EQ(Picture(core.Board()), expected) << core.Board().ToString();
    core.SetTrimmedBoardSize();
    EXPECT_EQ(core.TrimmedBoardWidth(), 7);
    EXPECT_EQ(core.TrimmedBoardHeight(), 5);
    EXPECT_EQ(core.ColumnsContainVerticalWords(), std::vector<int>{6});
}

TEST_F(WordPlacementTest, FirstWordGoesIntoRowZeroAtAnyColumnItFits) {
    core.SetBoardSize(TurkishWords({"ABCD", "EFGHIJ"}));  // 9 wide
    core.GenerateEmptyBoard();
    const Word word(0, "ABCD", Core::Localization::CultureInfo::Turkish());
    Script({0, 5});  // reading order, last start column that fits (9 - 4)
    core.PlaceHorizontally(word);
    EXPECT_EQ(DrawsLeft(), 0u) << "an empty grid offers no row to draw from";
    EXPECT_EQ(Picture(core.Board()), std::vector<std::string>{"|||||A 0.0|B 0.1|C 0.2|D 0.3"});

    core.GenerateEmptyBoard();
    Script({0, 6});
    EXPECT_THROW(core.PlaceHorizontally(word), std::out_of_range) << "start column 6 would not fit";
}

TEST_F(WordPlacementTest, VerticalCandidatesPreferLowStacksAndRespectLimits) {
    // Column heights 2, 3, 0, 1, 0 in a grid 5 wide and 8 high.
    BoardGrid grid(5, 8);
    const int heights[] = {2, 3, 0, 1, 0};
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < heights[column]; ++row) grid.At(row, column) = Letter("X", 9, row);
    }
    core.SetBoard(grid);
    // Column 0 qualifies first but column 2 stands lower and starts the list again; column 4 is as
    // low and has a neighbour, but the last column never takes a vertical word.
    EXPECT_EQ(core.GetVerticalAvailableColumnIndices(2), std::vector<int>{2});
    // Nothing may reach above row maxHeight - 3 (here row 5).
    EXPECT_EQ(core.GetVerticalAvailableColumnIndices(7), std::vector<int>{});
    EXPECT_EQ(core.GetVerticalAvailableColumnIndices(6), std::vector<int>{2});

    Script({0, 0});  // reading order, the only candidate; it starts at row 0, so no row draw
    core.PlaceVertically(Word(0, "AB", Core::Localization::CultureInfo::Turkish()));
    EXPECT_EQ(DrawsLeft(), 0u);
    EXPECT_EQ(core.ColumnsContainVerticalWords(), std::vector<int>{2});
    EXPECT_EQ(core.Board().At(0, 2), Letter("A", 0, 0));
    EXPECT_EQ(core.Board().At(1, 2), Letter("B", 0, 1));
    // Column 2 is taken for this run; column 0 now qualifies, then column 3 (lower) replaces it.
    EXPECT_EQ(core.GetVerticalAvailableColumnIndices(2), std::vector<int>{3});
}

TEST_F(WordPlacementTest, VerticalWordInsideAStackLiftsTheLettersAbove) {
    BoardGrid grid(3, 8);
    for (int row = 0; row < 3; ++row) grid.At(row, 0) = Letter(std::string(1, static_cast<char>('P' + row)), 5, row);
    for (int row = 0; row < 4; ++row) grid.At(row, 1) = Letter("X", 6, row);
    for (int row = 0; row < 5; ++row) grid.At(row, 2) = Letter("Y", 7, row);
    core.SetBoard(grid);
    ASSERT_EQ(core.GetVerticalAvailableColumnIndices(2), (std::vector<int>{0, 1}));

    Script({1, 0, 1});  // reversed, column 0, start row 1 (drawn in [0, 4))
    core.PlaceVertically(Word(3, "AB", Core::Localization::CultureInfo::Turkish()));
    EXPECT_EQ(DrawsLeft(), 0u);
    const auto& board = core.Board();
    // Reversed vertical words read top down: B (id 1) below A (id 0).
    EXPECT_EQ(board.At(0, 0), Letter("P", 5, 0));
    EXPECT_EQ(board.At(1, 0), Letter("B", 3, 1));
    EXPECT_EQ(board.At(2, 0), Letter("A", 3, 0));
    EXPECT_EQ(board.At(3, 0), Letter("Q", 5, 1));
    EXPECT_EQ(board.At(4, 0), Letter("R", 5, 2));
    EXPECT_FALSE(board.IsOccupied(5, 0));
}

TEST_F(WordPlacementTest, VerticalWordWithoutColumnIsLaidHorizontally) {
    core.SetBoardSize(TurkishWords({"ABC"}));
    core.GenerateEmptyBoard();
    Script({0, 1, 2});  // first decision straight, second reversed, start column 2
    core.PlaceVertically(Word(0, "ABC", Core::Localization::CultureInfo::Turkish()));
    EXPECT_EQ(DrawsLeft(), 0u);
    EXPECT_EQ(core.StraightWordCount() + core.ReversedWordCount(), 2) << "both decisions count";
    EXPECT_TRUE(core.ColumnsContainVerticalWords().empty());
    EXPECT_EQ(Picture(core.Board()), std::vector<std::string>{"||C 0.2|B 0.1|A 0.0"});
}

struct LevelCase {
    const char* name;
    std::vector<std::string> words;
};

// Over many random runs: every letter is on the board exactly once with its ids, nothing hangs
// over an empty cell, the board starts in column 0, and the words can be found one by one, each
// lying straight in its own cells when its turn comes.
TEST_F(WordPlacementTest, RandomRunsGiveSoundClearableBoards) {
    const std::vector<LevelCase> levels = {
        {"two", {"ELMA", "ARMUT"}},
        {"three", {"KAR", "SOĞUK", "OCAK"}},
        {"five", {"ÇİÇEK", "BÖCEK", "AĞAÇ", "YAPRAK", "DAL"}},
        {"seven of seven", {"ÖĞRENCİ", "DEFTER", "KALEM", "SİLGİ", "OKUL", "SINIF", "TAHTA"}},
        {"eight long",
         {"BİLGİSAYAR", "KLAVYE", "EKRANLAR", "HOPARLÖR", "YAZICILAR", "TARAYICI", "MODEMLER", "KABLOLAR"}},
        {"duplicates", {"ANA", "ANA", "BABA", "BABA"}},
    };
    const auto culture = Core::Localization::CultureInfo::Turkish();
    int fallbacks = 0;
    for (const LevelCase& level : levels) {
        const auto words = Word::FromLevelWords(level.words, culture);
        std::set<int> ids;
        for (const Word& w : words) ids.insert(w.id);
        for (uint64_t seed = 1; seed <= 150; ++seed) {
            Engine::Random::Instance().Seed(seed);
            core.MakeRun(words, -1);
            const BoardGrid& grid = core.Board();
            SCOPED_TRACE(std::string(level.name) + " seed " + std::to_string(seed) + "\n" + grid.ToString());
            fallbacks += core.LastRunUsedFallback() ? 1 : 0;

            const auto cells = grid.OccupiedCells();
            for (const Word& w : words) {
                const auto own = CellsOfWord(cells, w.id);
                ASSERT_EQ(own.size(), w.Letters().size());
                for (std::size_t k = 0; k < own.size(); ++k) {
                    EXPECT_EQ(own[k].letterId, static_cast<int>(k));
                    EXPECT_EQ(own[k].letter, w.Letters()[k]);
                }
            }
            int letterCount = 0;
            for (const Word& w : words) letterCount += w.Length();
            EXPECT_EQ(static_cast<int>(cells.size()), letterCount) << "no letter of another word, none twice";
            for (const Letter& cell : cells) {
                if (cell.row > 0) {
                    EXPECT_TRUE(grid.IsOccupied(cell.row - 1, cell.col)) << "floating cell";
                }
            }
            EXPECT_EQ(grid.FirstOccupiedColumn(), 0);
            ASSERT_TRUE(CanBeCleared(cells, ids));
        }
    }
    // The stacked fallback is a last resort, not a habit.
    EXPECT_EQ(fallbacks, 0);
}

TEST_F(WordPlacementTest, NoWordsGiveAnEmptyBoard) {
    core.MakeRun({}, -1);
    EXPECT_EQ(core.Board().OccupiedCount(), 0);
    EXPECT_EQ(DrawsLeft(), 0u);
}

}  // namespace
