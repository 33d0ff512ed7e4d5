#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/models/Level.h"
#include "core/models/Word.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "game/board/generation/BoardSearch.h"
#include "game/board/generation/GameBoardGenerationCore.h"

namespace Engine {
class Node;
}
namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::UI::Board {

// Builds the board when a level starts and lays it out anew when it is shuffled. A generation run
// is cheap and random, so the searches make one run per frame (at the end of the frame) and keep
// the best; which search is used is the puzzle-generation experiment's variant. Sits on the board's
// node next to GameBoardUI, whose rectangle is the area a board may use.
class GameBoardGenerator : public Engine::Component {
public:
    // Existing boxes slide to their new cells in this time after a shuffle.
    static constexpr float ShuffleMoveDuration = 0.3f;
    // The board is checked again this long after a shuffle (and shuffled again when still stuck).
    static constexpr float FollowUpCheckDelay = 0.4f;

    bool canTryForBetterBoards = false;
    std::vector<LetterBox::LetterBoxUi*> instantiatedLetterBoxes;
    // The largest cell size ever used: a sixth of the board area's width, measured once.
    float boxSizeLimit = 0.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts the level-start search. target is the board's node; words are the level's records
    // (only the unsolved ones are laid out); specialLevelNumber picks a fixed board (-1: none).
    void GenerateBoard(Engine::Node* target, const std::vector<Core::Models::Word>& words, int specialLevelNumber,
                       const Core::Models::Level& level);
    // Starts the shuffle search over the board runtime's cells and raises BoardShuffled. Returns
    // false, and does nothing, while a shuffle is still running (the board is already being laid
    // out anew) or when no unsolved word is left to arrange: a shuffle bought then would pay for nothing.
    bool ShuffleBoard(Engine::Node* target);
    // LevelStarted: the level-start search hands its best board over at its next step.
    void TryingNewBoardsNeedsToStop(const Core::Models::Level& level);
    // Drops any search in progress and the pending follow-up check (the level is being left).
    void StopAll();

    bool IsSearchingForLevelStart() const { return levelSearch != nullptr; }
    bool IsShuffling() const { return shuffleSearch != nullptr; }
    int LastLevelStartRunCount() const { return lastLevelStartRuns; }
    int LastShuffleRunCount() const { return lastShuffleRuns; }

    // ---- layout of the current grid ----
    // Cell size for the current grid in the target's area.
    float GetItemSize(Engine::Node* target);
    // One box per occupied cell (rows from the bottom, columns from the left), at 1 % scale.
    std::vector<LetterBox::LetterBoxUi*> InstantiateItems(Engine::Node* target);
    // Sends each box to the cell of its letter (matched by word and letter id) over 0.3 s.
    void SetNewPositions(const std::vector<LetterBox::LetterBoxUi*>& boxes, float cellSize);

    GameBoardGenerationCore& Core() { return core; }

private:
    void MeasureBoxSizeLimit(Engine::Node* target);
    BoardSearchVariant Variant() const;
    void FinishLevelStart();
    void FinishShuffle();
    Engine::Routine TryBetterBoardsForLevelStart();
    Engine::Routine TryToFindBetterBoardsForShuffle();
    Engine::Routine WaitAndShuffleNecessary();

    GameBoardGenerationCore core;
    std::unique_ptr<LevelStartBoardSearch> levelSearch;
    std::unique_ptr<ShuffleBoardSearch> shuffleSearch;
    BoardSearchVariant shuffleVariant = BoardSearchVariant::A;
    Engine::Node* levelTarget = nullptr;
    Engine::Node* shuffleTarget = nullptr;
    std::optional<Core::Models::Level> pendingLevel;
    Engine::RoutineHandle levelSearchRoutine;
    Engine::RoutineHandle shuffleRoutine;
    Engine::RoutineHandle followUpCheck;
    int lastLevelStartRuns = 0;
    int lastShuffleRuns = 0;
    bool subscribed = false;
};

}  // namespace GameSystem::UI::Board
