#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/AvailableWord.h"
#include "core/models/Level.h"
#include "core/models/Word.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/time/Tween.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}
namespace GameSystem::FallingWords {
class FallingWordsLevelBoardGenerator;
}

namespace GameSystem::UI::Board {

class GameBoardGenerator;
class GameBoardLetterBoxDetector;
class PuzzleGenerationLoading;

// The live board of the level being played: the level's words, the letter cells the generator made
// for it and the words that can be swiped now. It builds the board when a level is about to start,
// shows the cells row by row, and carries out everything that follows a found word: the cells
// leave, the cells above fall, emptied columns close up, the board shrinks and re-centres, a stuck
// board is shuffled, and after the last word the level is finished. It also keeps the level's two
// idle timers, the hint and reveal operations and the queries the tutorials use.
//
// Layout: the board is a rectangle in its parent (the game screen's board area) anchored at the
// parent's lower-left corner with its pivot there too, so its anchored position is its lower-left
// corner. It is as wide and high as its cells (cell size x columns, x rows) and sits centred
// horizontally on the parent's bottom edge. Cells are its children, laid out in canvas units from
// that corner. Build the whole tree with Create(boardArea).
class GameBoardUI : public Engine::Component {
public:
    static constexpr float OpeningDelay = 0.5f;
    static constexpr float RowShowUpDelay = 0.1f;
    static constexpr float MoveDuration = 0.5f;
    static constexpr float FallingWordsMoveDuration = 0.35f;
    static constexpr float TrimDuration = 0.5f;
    static constexpr float FinishLevelDelay = 0.15f;
    static constexpr float ShuffleFadeAlpha = 0.6f;
    static constexpr float TutorialDimmedLetterAlpha = 0.6f;
    // A board laid out anew stands this share of the free height above its floor, at most MaxLift.
    static constexpr float LiftShare = 0.3f;
    static constexpr float MaxLift = 220.0f;

    static GameBoardUI* Instance();

    // The board, its generators, the swipe, the validator and the shuffle overlay, under
    // boardArea (any node with a rectangle: the board uses its full area, and a sixth of its width
    // is the largest cell size).
    static GameBoardUI* Create(Engine::Node* boardArea);

    // ---- state ----
    // Half a cell's width in world units: how far the finger must pull back to drop a cell.
    float letterBoxWorldWidth = 0.0f;
    std::vector<LetterBox::LetterBoxUi*> letterBoxList;
    std::vector<Core::Models::Word> allWords;
    std::vector<Core::Models::AvailableWord> availableWords;
    Engine::RoutineHandle lightTutorialTimeCounter;
    Engine::RoutineHandle powerUpReminderTimeCounter;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- events ----
    void InitializeBoard(const Core::Models::Level& level);
    void LevelStarted(const Core::Models::Level& level);
    void CleanEverything();

    // ---- operations ----
    void ShowPuzzleAfterLevelIsLoaded(const Core::Models::Level& level);
    void SetLetterBoxList(std::vector<LetterBox::LetterBoxUi*> list) { letterBoxList = std::move(list); }
    // selectedList: the word's cells in reading order; the word is already marked solved.
    void AnimateAndDestroyCorrectLetterBoxes(std::vector<LetterBox::LetterBoxUi*> selectedList, int wordId,
                                             bool selectedWordIsAlreadyFound);
    // Recomputes availableWords and shuffles when no word can be swiped; true when a shuffle started.
    bool ShuffleIfNecessary();
    void TrimBoard(bool animated);
    void ResizeBoard(bool animated, int maxRow, int maxColumn);
    // The board takes its parent's whole area, lower-left corner on the parent's.
    void SetDefaultBoardSize();
    std::vector<Core::Models::Word> GetUnsolvedWords() const;
    std::vector<Core::Models::Word>& GetAllWords() { return allWords; }
    const std::vector<LetterBox::LetterBoxUi*>& GetLetterBoxList() const { return letterBoxList; }
    // The largest row index among the cells (0 for an empty board).
    int GetRowCount() const;
    static std::string GetSelectedWord(const std::vector<LetterBox::LetterBoxUi*>& selectedList);
    // One Word per string: id = index, text upper-cased with the game language's rules.
    static std::vector<Core::Models::Word> GenerateWords(const std::vector<std::string>& wordList);
    void CalculateLetterBoxWorldWidth(LetterBox::LetterBoxUi* box);
    void FadeOutAllLetterBoxesForShuffle();
    void FadeInAllLetterBoxesForShuffle();
    bool IsGameFinished() const;
    // The pieces of the found-word sequence, in its order.
    void CheckLettersToFallDown(const std::vector<LetterBox::LetterBoxUi*>& removed);
    void StartMovingLetterBoxes();

    // ---- tutorials ----
    std::vector<LetterBox::LetterBoxUi*> GetAvailableLetterBoxListForTutorial();
    void RevertBackToNormalLetterBoxUi();
    bool IsTutorialFinished();
    bool IsLastWordOnTutorial() const;

    // ---- hints and reveal ----
    bool UseHintPowerUpIfAvailable();
    // revealButtonPosition: world position the reveal effect starts from.
    bool RevealNextWord(Engine::Vec2 revealButtonPosition);
    void BoardStateChanged();
    void DisableFlashingOfUnavailableWords(const std::vector<Core::Models::AvailableWord>& oldList,
                                           const std::vector<Core::Models::AvailableWord>& newList);

    // ---- idle timers ----
    void StartPowerUpReminderTimeCounter();
    void InitializeLightTutorialTimeCounterIfNecessary();

    // ---- finish actions the word slots call once a found word has landed ----
    void ResetGameState();
    void ResetGameStateAndFinishLevel();

    // ---- the board's companions ----
    GameBoardGenerator* Generator() const { return generator; }
    GameBoardLetterBoxDetector* Detector() const { return detector; }
    FallingWords::FallingWordsLevelBoardGenerator* FallingWordsGenerator() const { return fallingWordsGenerator; }
    const std::optional<Core::Models::Level>& CurrentLevel() const { return currentLevel; }
    // Where the board's rectangle is heading (the trim tween's end).
    Engine::Vec2 TargetAnchoredPosition() const { return targetAnchoredPosition; }

private:
    void Subscribe();
    void SetSolvedWords();
    void ReportLevelStart(const Core::Models::Level& level);
    void ShowPointsAndComboImages(const std::vector<LetterBox::LetterBoxUi*>& selectedList);
    std::vector<Engine::Node*> FillLetterTextAndImageList(const std::vector<LetterBox::LetterBoxUi*>& selectedList);
    void RemoveSolvedLetterBoxes(const std::vector<LetterBox::LetterBoxUi*>& selectedList);
    void MakeLetterBoxExplode(LetterBox::LetterBoxUi* box, bool horizontal, int length, bool reversedVertical);
    void WordSolvedByHints(int wordId, std::vector<LetterBox::LetterBoxUi*> letterBoxes);
    // The swipeable word hints continue: the one with most marked letters, else the last one.
    const Core::Models::AvailableWord* GetAvailableWord() const;
    Core::Models::Word* FindWord(int wordId);
    bool IsOnBoard(const LetterBox::LetterBoxUi* box) const;
    void StopCountDowns();
    void DestroyAllChildren();

    Engine::Routine ShowUpLettersAnimated();
    Engine::Routine PowerUpReminderCountDown();
    Engine::Routine LightTutorialCountDown();
    Engine::Routine FinishLevelSequence();

    GameBoardGenerator* generator = nullptr;
    GameBoardLetterBoxDetector* detector = nullptr;
    FallingWords::FallingWordsLevelBoardGenerator* fallingWordsGenerator = nullptr;
    std::optional<Core::Models::Level> currentLevel;
    Engine::RoutineHandle openingSequence;
    Engine::RoutineHandle finishSequence;
    Engine::Tween trimTween;
    Engine::Vec2 targetAnchoredPosition;
    // How far the board stands above its area's bottom edge this level (canvas units).
    float boardLift = 0.0f;
    bool subscribed = false;
};

}  // namespace GameSystem::UI::Board
