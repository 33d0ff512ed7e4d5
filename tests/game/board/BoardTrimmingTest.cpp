/*
 * Puts hand-made grids into GameBoardGenerationCore through SetBoard and checks what it derives
 * from them, without a generation run. Trimming is read back from the stored grid, while cell
 * size, layout and shuffle targets come back as values. Box size limits are set before the size or
 * layout is asked for, since they cap the result. Row 0 is the bottom row throughout, although
 * pictures are written top row first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/board/generation/GameBoardGenerationCore.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using Core::Models::BoardIndex;
using Core::Models::Letter;
using GameSystem::UI::Board::BoardGrid;
using GameSystem::UI::Board::GameBoardGenerationCore;
using namespace BoardTestSupport;

// A width x height grid with the letters of `picture` (top row first, '.' empty) in its lower-left
// corner, each cell getting word id 0 and its position in reading order as letter id.
BoardGrid GridFromPicture(int width, int height, const std::vector<std::string>& picture) {
    BoardGrid grid(width, height);
    int next = 0;
    for (Letter cell : CellsFromPicture(picture)) {
        // The picture's cells carry -1 for both ids, so each is rebuilt with a real identity; rows
        // were already flipped to count from the bottom.
        grid.At(cell.row, cell.col) = Letter(cell.letter, 0, next++);
    }
    return grid;
}

// The leftmost letter, A, stands in column 3, so every letter moves three columns: C and B from 4
// to 1, D from 7 to 4. The gap between B and D stays, because only the empty columns on the left
// go.
TEST(BoardTrimmingTest, LettersMoveLeftUntilColumnZeroHoldsOne) {
    GameBoardGenerationCore core;
    core.SetBoard(GridFromPicture(8, 4, {"....C...", "...AB..D"}));
    core.TrimBoard();
    EXPECT_EQ(Picture(core.Board()), (std::vector<std::string>{"|C 0.0", "A 0.1|B 0.2|||D 0.3"}));
    EXPECT_EQ(core.Board().Width(), 8) << "the grid keeps its size; empty cells come in on the right";

    const BoardGrid alreadyLeft = GridFromPicture(5, 3, {"A...B"});
    core.SetBoard(alreadyLeft);
    core.TrimBoard();
    EXPECT_EQ(core.Board(), alreadyLeft);

    // With no letter to bring to column 0, trimming still has to end and leave the grid empty.
    core.SetBoard(BoardGrid(4, 4));
    core.TrimBoard();
    EXPECT_EQ(core.Board().OccupiedCount(), 0);
}

TEST(BoardTrimmingTest, CellSizeFitsTheOccupiedAreaUpToTheLimit) {
    struct Case {
        int occupiedWidth;
        int occupiedHeight;
        Engine::Vec2 target;
        float limit;
        float expected;
    };
    const std::vector<Case> cases = {
        {5, 4, {900, 1200}, 150, 150},   // min(180, 300) is above the limit
        {9, 10, {900, 1200}, 150, 100},  // min(100, 120)
        {3, 8, {900, 1200}, 500, 150},   // the height decides
        {0, 0, {900, 1200}, 1000, 900},  // an empty grid counts as 1 by 1
    };
    for (const Case& c : cases) {
        // The grid is larger than any case needs, so a size taken from the grid instead of its
        // letters would fail.
        BoardGrid grid(12, 12);
        // The corner letter alone decides the occupied size.
        if (c.occupiedWidth > 0) grid.At(c.occupiedHeight - 1, c.occupiedWidth - 1) = Letter("X", 0, 0);
        GameBoardGenerationCore core;
        core.SetBoxSizeLimit(c.limit);
        core.SetBoard(grid);
        EXPECT_FLOAT_EQ(core.GetItemSize(c.target), c.expected) << c.occupiedWidth << "x" << c.occupiedHeight;
        EXPECT_EQ(core.TrimmedBoardWidth(), std::max(c.occupiedWidth, 1));
        EXPECT_EQ(core.TrimmedBoardHeight(), std::max(c.occupiedHeight, 1));
    }
}

TEST(BoardTrimmingTest, LayoutListsCellsRowByRowWithCentredPositions) {
    GameBoardGenerationCore core;
    core.SetBoxSizeLimit(100);
    // B has letter id 0 yet is expected last, so the order comes from the cells and not from the
    // ids.
    core.SetBoard(GridFromPicture(6, 6, {"B..", "AC."}));
    const auto layout = core.BuildLayout({600, 600});
    EXPECT_FLOAT_EQ(layout.cellSize, 100);
    EXPECT_EQ(layout.trimmedBoardWidth, 2);
    EXPECT_EQ(layout.trimmedBoardHeight, 2);
    ASSERT_EQ(layout.cells.size(), 3u);
    // Row 0 first, left to right, then row 1.
    EXPECT_EQ(layout.cells[0].index, BoardIndex(0, 0));
    EXPECT_EQ(layout.cells[0].letter.letter, "A");
    EXPECT_EQ(layout.cells[1].index, BoardIndex(0, 1));
    EXPECT_EQ(layout.cells[1].letter.letter, "C");
    EXPECT_EQ(layout.cells[2].index, BoardIndex(1, 0));
    // Centres lie half a cell in: column 0 gives 0.5 * 100 = 50, row 1 gives 1.5 * 100 = 150.
    EXPECT_EQ(layout.cells[2].localPosition, Engine::Vec2(50, 150));
    EXPECT_EQ(layout.cells[1].localPosition, Engine::Vec2(150, 50));
}

TEST(BoardTrimmingTest, ShuffledBoxesFindTheCellOfTheirOwnLetter) {
    GameBoardGenerationCore core;
    BoardGrid grid(4, 4);
    grid.At(0, 0) = Letter("A", 1, 0);
    grid.At(0, 1) = Letter("A", 0, 0);  // same letter, other identity
    grid.At(1, 0) = Letter("B", 1, 1);
    core.SetBoard(grid);
    // The two A boxes differ only in word id, so matching by letter text alone could swap them.
    const std::vector<Letter> boxes = {Letter("A", 0, 0), Letter("B", 1, 1), Letter("A", 1, 0), Letter("Z", 4, 2)};
    const auto positions = core.PlanNewPositions(boxes);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions[0], BoardIndex(0, 1));
    EXPECT_EQ(positions[1], BoardIndex(1, 0));
    EXPECT_EQ(positions[2], BoardIndex(0, 0));
    EXPECT_EQ(positions[3], std::nullopt) << "a letter no longer on the grid keeps its place";
}

}  // namespace
