#pragma once

#include <vector>

#include "core/models/Letter.h"
#include "core/models/Word.h"
#include "engine/core/Math.h"
#include "game/board/generation/BoardGrid.h"
#include "game/board/generation/GameBoardGenerationCore.h"

namespace GameSystem::UI::Board {

// The two strategies of the puzzle-generation experiment: A takes what it gets, B keeps generating
// while it can and keeps the most compact board. The generator maps the remote value onto this.
enum class BoardSearchVariant { A, B };

enum class BoardSearchStatus { Searching, Finished };

// True when the grid has a different letter (or no cell at all) at the current place of at least
// one of the board's cells. `currentCells` are the live boxes as letters with `row` and `col` set.
bool DiffersFromCurrentBoard(const BoardGrid& grid, const std::vector<Core::Models::Letter>& currentCells);

// The board search at level start, as a step function: the generator calls Step() once when the
// level is set up and then once at the end of every frame until it reports Finished. At that point
// the core's grid is the chosen board, ready for BuildLayout (and ClearBoard once the boxes exist).
//
// A: one run, finished on the first step. B: a run per step, keeping the first of the most
// compact grids, until StopTryingForBetterBoards() (the level has started) is seen at a step.
class LevelStartBoardSearch {
public:
    LevelStartBoardSearch(GameBoardGenerationCore& core, BoardSearchVariant variant,
                          std::vector<Core::Models::Word> unsolvedWords, int specialLevelNumber, Engine::Vec2 target);

    BoardSearchStatus Step();
    // The level started: the next step hands the best grid over.
    void StopTryingForBetterBoards() { canTryForBetterBoards = false; }

    bool CanTryForBetterBoards() const { return canTryForBetterBoards; }
    bool IsFinished() const { return finished; }
    int RunCount() const { return runCount; }
    float LargestSize() const { return largestSize; }

private:
    void RunAndKeepIfBetter();

    GameBoardGenerationCore& core;
    BoardSearchVariant variant;
    std::vector<Core::Models::Word> words;
    int specialLevelNumber;
    Engine::Vec2 target;
    bool started = false;
    bool finished = false;
    bool canTryForBetterBoards = false;
    bool hasBest = false;
    float largestSize = 0.0f;
    BoardGrid bestGrid;
    int runCount = 0;
};

// The shuffle search, as a step function: Step(frame duration) on the frame the shuffle starts and
// then at the end of every frame until Finished; the core's grid is then the new layout (move the
// boxes with PlanNewPositions). Shuffles never use the fixed boards.
//
// A: a run per step until one differs from the current board. B: a run per step for a little over
// a second of frame time; the first differing grid is kept, and after it only strictly more compact
// differing grids replace it.
class ShuffleBoardSearch {
public:
    // Variant A gives up looking for a different board after this many runs (a board of one
    // palindrome has only one layout) and keeps the last run.
    static constexpr int MaxRunsWithoutChange = 120;
    // Variant B stops at the first step after this much frame time.
    static constexpr float SearchDuration = 1.0f;

    ShuffleBoardSearch(GameBoardGenerationCore& core, BoardSearchVariant variant,
                       std::vector<Core::Models::Word> unsolvedWords, std::vector<Core::Models::Letter> currentCells,
                       Engine::Vec2 target);

    BoardSearchStatus Step(float frameDuration);

    bool IsFinished() const { return finished; }
    int RunCount() const { return runCount; }
    float Timer() const { return timer; }
    float LargestSize() const { return largestSize; }
    // False when no run differed from the current board (the layout then stays as it was).
    bool FoundDifferentBoard() const { return foundBetterBoard; }

private:
    BoardSearchStatus StepA();
    BoardSearchStatus StepB(float frameDuration);
    void Finish(BoardGrid grid);

    GameBoardGenerationCore& core;
    BoardSearchVariant variant;
    std::vector<Core::Models::Word> words;
    std::vector<Core::Models::Letter> currentCells;
    Engine::Vec2 target;
    bool started = false;
    bool finished = false;
    float timer = 0.0f;
    float largestSize = 0.0f;
    bool foundBetterBoard = false;
    BoardGrid bestGrid;
    BoardGrid lastGrid;
    int runCount = 0;
};

}  // namespace GameSystem::UI::Board
