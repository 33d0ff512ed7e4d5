/*
 * Spreads the search for a good board over many frames by making at most one generator run per
 * step. Both searches work on a core they only reference, and each run replaces the core's grid.
 * Variant B therefore copies the grids worth keeping and hands the chosen one back with SetBoard()
 * in a last step that makes no run. Once finished, further steps change nothing.
 */
#include "game/board/generation/BoardSearch.h"

#include <utility>

namespace GameSystem::UI::Board {

using Core::Models::Letter;
using Core::Models::Word;

namespace {

// Shuffles and ordinary levels beyond the first ones never get a fixed board.
constexpr int NoSpecialLevel = -1;

}  // namespace

// Looks only at places that have a box now, so extra letters elsewhere in the grid do not count,
// and an empty list gives false. Letters are compared by text, so two equal letters trading places
// are no change.
bool DiffersFromCurrentBoard(const BoardGrid& grid, const std::vector<Letter>& currentCells) {
    for (const Letter& cell : currentCells) {
        // A box outside the new grid cannot keep its place, so the layout has changed.
        if (!grid.Contains(cell.row, cell.col)) return true;
        if (grid.At(cell.row, cell.col).letter != cell.letter) return true;
    }
    return false;
}

// ---- Level start ----------------------------------------------------------------------------------

LevelStartBoardSearch::LevelStartBoardSearch(GameBoardGenerationCore& coreIn, BoardSearchVariant variantIn,
                                             std::vector<Word> unsolvedWords, int specialLevelNumberIn,
                                             Engine::Vec2 targetIn)
    : core(coreIn),
      variant(variantIn),
      words(std::move(unsolvedWords)),
      specialLevelNumber(specialLevelNumberIn),
      target(targetIn) {}

BoardSearchStatus LevelStartBoardSearch::Step() {
    if (finished) return BoardSearchStatus::Finished;
    if (!started) {
        started = true;
        if (variant == BoardSearchVariant::A) {
            core.MakeRun(words, specialLevelNumber);
            ++runCount;
            finished = true;
            return BoardSearchStatus::Finished;
        }
        // Variant A has returned by now, so its flag stays false throughout.
        canTryForBetterBoards = true;
        largestSize = 0.0f;
        hasBest = false;
        bestGrid = BoardGrid();
        RunAndKeepIfBetter();
        return BoardSearchStatus::Searching;
    }
    if (canTryForBetterBoards) {
        RunAndKeepIfBetter();
        return BoardSearchStatus::Searching;
    }
    // The core still holds the latest run, which need not be the best one. The grid is moved out,
    // and `finished` keeps a later step from moving it again.
    core.SetBoard(std::move(bestGrid));
    finished = true;
    return BoardSearchStatus::Finished;
}

void LevelStartBoardSearch::RunAndKeepIfBetter() {
    core.MakeRun(words, specialLevelNumber);
    ++runCount;
    // Sizes of 40, 52, 52 and 48 leave the second grid as the best.
    const float size = core.GetItemSize(target);
    // Strictly larger only, so among equally compact grids the earliest stays. The very first run
    // is always kept, so there is a board to hand over even if the target has no area.
    if (!hasBest || size > largestSize) {
        hasBest = true;
        largestSize = size;
        bestGrid = core.Board();
    }
}

// ---- Shuffle --------------------------------------------------------------------------------------

ShuffleBoardSearch::ShuffleBoardSearch(GameBoardGenerationCore& coreIn, BoardSearchVariant variantIn,
                                       std::vector<Word> unsolvedWords, std::vector<Letter> currentCellsIn,
                                       Engine::Vec2 targetIn)
    : core(coreIn),
      variant(variantIn),
      words(std::move(unsolvedWords)),
      currentCells(std::move(currentCellsIn)),
      target(targetIn) {}

BoardSearchStatus ShuffleBoardSearch::Step(float frameDuration) {
    if (finished) return BoardSearchStatus::Finished;
    if (!started) {
        started = true;
        core.SetBoardSize(words);
        timer = 0.0f;
        largestSize = 0.0f;
        foundBetterBoard = false;
        bestGrid = BoardGrid();
    }
    return variant == BoardSearchVariant::A ? StepA() : StepB(frameDuration);
}

BoardSearchStatus ShuffleBoardSearch::StepA() {
    core.MakeRun(words, NoSpecialLevel);
    ++runCount;
    // Checked before the run limit, so a different board on run 120 still counts as found.
    if (DiffersFromCurrentBoard(core.Board(), currentCells)) {
        foundBetterBoard = true;
        finished = true;
        return BoardSearchStatus::Finished;
    }
    if (runCount >= MaxRunsWithoutChange) {
        finished = true;
        return BoardSearchStatus::Finished;
    }
    return BoardSearchStatus::Searching;
}

BoardSearchStatus ShuffleBoardSearch::StepB(float frameDuration) {
    // The timer is tested before this step's frame is added. With steps of 0.25 s it stands at 1.0
    // after four runs, which is not above the limit, so a fifth run follows and the sixth step
    // finishes.
    if (runCount > 0 && timer > SearchDuration) {
        Finish(foundBetterBoard ? std::move(bestGrid) : std::move(lastGrid));
        return BoardSearchStatus::Finished;
    }
    timer += frameDuration;
    core.MakeRun(words, NoSpecialLevel);
    ++runCount;
    const float size = core.GetItemSize(target);
    // While nothing different is found, largestSize is 0 and even a grid of size 0 may qualify;
    // afterwards only a larger one does.
    const bool candidate = foundBetterBoard ? size > largestSize : size >= largestSize;
    if (candidate && DiffersFromCurrentBoard(core.Board(), currentCells)) {
        bestGrid = core.Board();
        largestSize = size;
        foundBetterBoard = true;
    }
    // The fallback is needed only until a different board turns up, which saves the copy on later
    // runs.
    if (!foundBetterBoard) lastGrid = core.Board();
    return BoardSearchStatus::Searching;
}

void ShuffleBoardSearch::Finish(BoardGrid grid) {
    core.SetBoard(std::move(grid));
    finished = true;
}

}  // namespace GameSystem::UI::Board
