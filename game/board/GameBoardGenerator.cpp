/*
 * Runs the board searches for a level start and for a shuffle, and turns their results into letter
 * boxes or new places for existing ones. Both kinds work alike: the first step runs at once, and
 * if it does not finish, a routine takes one more step at the end of each frame. The searches and
 * the layout share core, which holds the resulting grid, so it is cleared only after the boxes
 * have been placed from it. StopAll abandons whatever is under way.
 */
#include "game/board/GameBoardGenerator.h"

#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/core/Printer.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "game/board/BoardServices.h"
#include "game/board/GameBoardUI.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "game/board/availability/AvailableWordChecker.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board {

using LetterBox::LetterBoxUi;

namespace {
// Copies the open words in their order, so a level with some words already solved gets a board for
// the rest only.
std::vector<Core::Models::Word> Unsolved(const std::vector<Core::Models::Word>& words) {
    std::vector<Core::Models::Word> unsolved;
    for (const auto& word : words)
        if (!word.isSolved) unsolved.push_back(word);
    return unsolved;
}

// Every culture other than Turkish uses the English setting.
Core::Enums::GameLanguage CurrentLanguage() {
    return Core::Localization::LanguageManager::GetCultureInfo().IsTurkish() ? Core::Enums::GameLanguage::Turkish
                                                                             : Core::Enums::GameLanguage::English;
}
}  // namespace

void GameBoardGenerator::Awake() {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelStartedObservers.Subscribe(this, &GameBoardGenerator::TryingNewBoardsNeedsToStop);
        subscribed = true;
    }
}

// If the event publisher did not exist yet at Awake, this is the second chance to subscribe; the
// flag prevents a double subscription.
void GameBoardGenerator::Start() {
    if (!subscribed) Awake();
    MeasureBoxSizeLimit(GetNode());
}

void GameBoardGenerator::OnDestroy() {
    if (!subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &GameBoardGenerator::TryingNewBoardsNeedsToStop);
    subscribed = false;
}

// Sets the limit once, from the first target with a real width: 900 units give cells of at most
// 150. A width of zero leaves it unset, so a later call can try again, which is why level start
// and shuffle both call this.
void GameBoardGenerator::MeasureBoxSizeLimit(Engine::Node* target) {
    if (boxSizeLimit > 0.0f || !target) return;
    const float width = target->Size().x;
    if (width <= 0.0f) return;
    boxSizeLimit = width / 6.0f;
    core.SetBoxSizeLimit(boxSizeLimit);
}

BoardSearchVariant GameBoardGenerator::Variant() const {
    return BoardServices::Current().getPuzzleGenerationType() == Core::Enums::PuzzleGenerationType::B
               ? BoardSearchVariant::B
               : BoardSearchVariant::A;
}

// ---------------------------------------------------------------- level start

void GameBoardGenerator::GenerateBoard(Engine::Node* target, const std::vector<Core::Models::Word>& words,
                                       int specialLevelNumber, const Core::Models::Level& level) {
    // A search from an earlier call must not go on stepping, or finish, once the new one takes its
    // place.
    levelSearchRoutine.Stop();
    instantiatedLetterBoxes.clear();
    MeasureBoxSizeLimit(target);
    core.SetLanguage(CurrentLanguage());
    levelTarget = target;
    // Kept as a copy because the search may last several frames, and the board needs the level
    // only when it ends.
    pendingLevel = level;
    const BoardSearchVariant variant = Variant();
    canTryForBetterBoards = variant == BoardSearchVariant::B;
    levelSearch =
        std::make_unique<LevelStartBoardSearch>(core, variant, Unsolved(words), specialLevelNumber, target->Size());
    // If the first step is enough, the board is ready before this call returns and no routine is
    // started.
    if (levelSearch->Step() == BoardSearchStatus::Finished) {
        FinishLevelStart();
        return;
    }
    levelSearchRoutine = StartRoutine(TryBetterBoardsForLevelStart());
}

Engine::Routine GameBoardGenerator::TryBetterBoardsForLevelStart() {
    while (levelSearch) {
        co_await Engine::EndOfFrame();
        // The search may have been dropped during the wait, so it is tested again before the step.
        if (!levelSearch) co_return;
        if (levelSearch->Step() == BoardSearchStatus::Finished) {
            FinishLevelStart();
            co_return;
        }
    }
}

// Asks the search to stop improving but does not end it. The routine keeps stepping, and the boxes
// are created once a step reports Finished.
void GameBoardGenerator::TryingNewBoardsNeedsToStop(const Core::Models::Level&) {
    canTryForBetterBoards = false;
    if (levelSearch) levelSearch->StopTryingForBetterBoards();
}

void GameBoardGenerator::FinishLevelStart() {
    lastLevelStartRuns = levelSearch ? levelSearch->RunCount() : 0;
    levelSearch.reset();
    canTryForBetterBoards = false;
    Engine::Node* target = levelTarget;
    // Reads the layout out of core, so it must come before ClearBoard.
    instantiatedLetterBoxes = InstantiateItems(target);
    core.ClearBoard();
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board || !pendingLevel) return;
    board->SetLetterBoxList(instantiatedLetterBoxes);
    Core::Models::Level level = std::move(*pendingLevel);
    // A moved-from optional still counts as set, so it is emptied explicitly; otherwise the next
    // finish would take it for a waiting level.
    pendingLevel.reset();
    board->ShowPuzzleAfterLevelIsLoaded(level);
}

// ---------------------------------------------------------------- layout

float GameBoardGenerator::GetItemSize(Engine::Node* target) {
    return core.GetItemSize(target->Size());
}

std::vector<LetterBoxUi*> GameBoardGenerator::InstantiateItems(Engine::Node* target) {
    const BoardLayout layout = core.BuildLayout(target->Size());
    std::vector<LetterBoxUi*> boxes;
    boxes.reserve(layout.cells.size());
    GameBoardUI* board = GameBoardUI::Instance();
    for (const LaidOutCell& cell : layout.cells) {
        LetterBoxUi* box = LetterBoxUi::Create(target, layout.cellSize);
        box->Initialize(cell.letter);
        box->SetBoardIndex(cell.index);
        box->GetNode()->anchoredPosition = cell.localPosition;
        // Only the first box is measured, as they all share one size, and it is measured before
        // the creation scale shrinks it.
        if (boxes.empty() && board) board->CalculateLetterBoxWorldWidth(box);
        box->GetNode()->localScale = {LetterBoxUi::CreationScale, LetterBoxUi::CreationScale};
        boxes.push_back(box);
    }
    return boxes;
}

// Expects core to hold the new grid still. The plan has one entry per box in the same order, so
// boxes and places are matched by index.
void GameBoardGenerator::SetNewPositions(const std::vector<LetterBoxUi*>& boxes, float cellSize) {
    std::vector<Core::Models::Letter> identities;
    identities.reserve(boxes.size());
    for (const LetterBoxUi* box : boxes) identities.push_back(box->GetLetterData());
    const auto places = core.PlanNewPositions(identities);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!places[i]) continue;  // its letter is not on the new grid: it stays where it is
        boxes[i]->SetBoxSize(cellSize, ShuffleMoveDuration);
        boxes[i]->SetBoardIndex(*places[i]);
        boxes[i]->Move(ShuffleMoveDuration);
    }
}

// ---------------------------------------------------------------- shuffle

bool GameBoardGenerator::ShuffleBoard(Engine::Node* target) {
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board || !target) return false;
    if (shuffleSearch) {
        Engine::Printer::Print("SHUFFLE IGNORED: A SHUFFLE IS ALREADY RUNNING", Engine::Color::Hex(0xFFC83D));
        return false;
    }
    // Nothing left to arrange: the last word is on its way out.
    if (board->GetUnsolvedWords().empty()) return false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->BoardShuffled();
    followUpCheck.Stop();
    // The board had shrunk itself to its cells; the search may use the whole area again.
    if (Engine::Node* parent = target->Parent()) target->sizeDelta = parent->Size();
    MeasureBoxSizeLimit(target);
    core.SetLanguage(CurrentLanguage());
    shuffleTarget = target;
    // Stored so that FinishShuffle and StopAll undo what was shown here, even if the service's
    // answer changes while the search runs.
    shuffleVariant = Variant();
    if (shuffleVariant == BoardSearchVariant::A) {
        BoardServices::Current().playSound("Shuffle");
    } else {
        if (auto* overlay = PuzzleGenerationLoading::Instance()) overlay->Show();
        board->FadeOutAllLetterBoxesForShuffle();
    }
    shuffleSearch =
        std::make_unique<ShuffleBoardSearch>(core, shuffleVariant, board->GetUnsolvedWords(),
                                             AvailableWordChecker::CellsOf(board->GetLetterBoxList()), target->Size());
    if (shuffleSearch->Step(Engine::Time::Delta()) == BoardSearchStatus::Finished) {
        FinishShuffle();
        return true;
    }
    shuffleRoutine = StartRoutine(TryToFindBetterBoardsForShuffle());
    return true;
}

Engine::Routine GameBoardGenerator::TryToFindBetterBoardsForShuffle() {
    while (shuffleSearch) {
        co_await Engine::EndOfFrame();
        if (!shuffleSearch) co_return;
        if (shuffleSearch->Step(Engine::Time::Delta()) == BoardSearchStatus::Finished) {
            FinishShuffle();
            co_return;
        }
    }
}

// Cell size and new places both come from core, so ClearBoard waits until the boxes have been sent
// off. Trimming follows, once the boxes have their new indices.
void GameBoardGenerator::FinishShuffle() {
    lastShuffleRuns = shuffleSearch ? shuffleSearch->RunCount() : 0;
    shuffleSearch.reset();
    GameBoardUI* board = GameBoardUI::Instance();
    Engine::Node* target = shuffleTarget;
    if (!board || !target) return;
    const float cellSize = GetItemSize(target);
    SetNewPositions(board->GetLetterBoxList(), cellSize);
    if (!board->GetLetterBoxList().empty()) board->CalculateLetterBoxWorldWidth(board->GetLetterBoxList().front());
    core.ClearBoard();
    board->TrimBoard(true);
    board->BoardStateChanged();
    followUpCheck = StartRoutine(WaitAndShuffleNecessary());
    if (shuffleVariant == BoardSearchVariant::B) {
        if (auto* overlay = PuzzleGenerationLoading::Instance()) overlay->Hide();
        board->FadeInAllLetterBoxesForShuffle();
    }
}

// Looks at the board again after a delay, so a shuffle that still leaves it in need of one is
// followed by another.
Engine::Routine GameBoardGenerator::WaitAndShuffleNecessary() {
    co_await Engine::Wait(FollowUpCheckDelay);
    if (GameBoardUI* board = GameBoardUI::Instance()) board->ShuffleIfNecessary();
}

void GameBoardGenerator::StopAll() {
    levelSearchRoutine.Stop();
    shuffleRoutine.Stop();
    followUpCheck.Stop();
    levelSearch.reset();
    // Has to be worked out before the search is reset, because a live variant B search is the sign
    // that the overlay was put up.
    const bool overlayShown = shuffleSearch && shuffleVariant == BoardSearchVariant::B;
    shuffleSearch.reset();
    pendingLevel.reset();
    canTryForBetterBoards = false;
    if (overlayShown)
        if (auto* overlay = PuzzleGenerationLoading::Instance(); overlay && overlay->IsShowing()) overlay->Hide(false);
    core.ClearBoard();
}

}  // namespace GameSystem::UI::Board
