/*
 * Carries a found word from the accepted selection to the board's next playable state.
 * AnimateAndDestroyCorrectLetterBoxes drives it: it takes the letter pictures out of the cells,
 * re-indexes the cells that remain, removes the solved ones, and then either shuffles or lets the
 * rest move to their new places. Meanwhile the slot service holds a finish action, which returns
 * the game to Playing or starts the level's finish. The steps share letterBoxList and the cells'
 * board indices, so their order matters.
 */
#include <algorithm>
#include <functional>
#include <utility>

#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/logic/LevelDataHolder.h"
#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Node.h"
#include "game/board/BoardServices.h"
#include "game/board/GameBoardUI.h"
#include "game/board/GameBoardUIShared.h"
#include "game/letterbox/LetterBoxAnimator.h"
#include "game/letterbox/LetterBoxUi.h"

// What follows a found word: the score badge, the letters flying to the word slots, the cells
// above falling into the gap, the solved cells leaving (or exploding on a combo board), and the
// level's finish once the last word is in.

namespace GameSystem::UI::Board {

using Core::Enums::GameState;
using Core::Enums::GameType;
using Core::Models::Word;
using Engine::Node;
using Engine::Vec2;
using LetterBox::LetterBoxUi;
using namespace BoardUIShared;

namespace {

// Animates one axis and leaves the other alone, so a horizontal and a vertical tween with
// different lengths and easings can run on the same node together.
Engine::Tween TweenX(Node* node, float to, float duration) {
    return Engine::TweenFloat(
        node, [node] { return node->anchoredPosition.x; }, [node](float x) { node->anchoredPosition.x = x; }, to,
        duration);
}

Engine::Tween TweenY(Node* node, float to, float duration) {
    return Engine::TweenFloat(
        node, [node] { return node->anchoredPosition.y; }, [node](float y) { node->anchoredPosition.y = y; }, to,
        duration);
}

}  // namespace

// The word must already be marked solved in allWords, because IsGameFinished decides here which
// finish action is handed out. The badge, the pictures and the re-indexing all read the selected
// cells, so they come before RemoveSolvedLetterBoxes, which may destroy them.
void GameBoardUI::AnimateAndDestroyCorrectLetterBoxes(std::vector<LetterBoxUi*> selectedList, int wordId,
                                                      bool selectedWordIsAlreadyFound) {
    const BoardServices& services = BoardServices::Current();
    auto* gm = Manager();
    if (gm) gm->gameState = GameState::Animating;

    if (auto* holder = Core::Logic::LevelDataHolder::Instance()) {
        // Two neighbouring letters in the same row make a word horizontal; anything else, a single
        // letter included, counts as vertical.
        if (IsFallingWords())
            holder->IncreaseFwFoundWordCount();
        else if (selectedList.size() >= 2 && selectedList[0]->GetRow() == selectedList[1]->GetRow())
            holder->IncreaseHorizontalFoundWordCount();
        else
            holder->IncreaseVerticalFoundWordCount();
    }

    // The finish action runs after the letters have landed, when the board may be gone, so it
    // holds a ref and checks it.
    Engine::Ref<GameBoardUI> self(this);
    std::function<void()> finishAction;
    if (IsGameFinished()) {
        services.resetWrittenWordsOfPreferences();
        finishAction = [self] {
            if (self) self->ResetGameStateAndFinishLevel();
        };
    } else {
        finishAction = [self] {
            if (self) self->ResetGameState();
        };
    }

    if (IsCombo() && !selectedWordIsAlreadyFound) ShowPointsAndComboImages(selectedList);
    std::vector<Node*> letterImages = FillLetterTextAndImageList(selectedList);
    CheckLettersToFallDown(selectedList);
    RemoveSolvedLetterBoxes(selectedList);
    if (!IsCombo()) services.playSound("CorrectWhoop");
    services.greetCorrectLetterTextList(std::move(letterImages), wordId, std::move(finishAction));
    TrimBoard(true);
    lightTutorialTimeCounter.Stop();
    // A shuffle gives the cells new places itself, so the ordinary move starts only when no
    // shuffle was needed.
    if (ShuffleIfNecessary()) {
        if (auto* holder = Core::Logic::LevelDataHolder::Instance()) holder->IncreaseAutoShuffleCount();
    } else {
        StartMovingLetterBoxes();
    }
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->WordSolved();
    StartPowerUpReminderTimeCounter();
}

// Centres the badge between the first and last letters and level with the highest cell, so it fits
// horizontal and vertical words alike. The daily puzzle shows none.
void GameBoardUI::ShowPointsAndComboImages(const std::vector<LetterBoxUi*>& selectedList) {
    auto* gm = Manager();
    if (selectedList.empty() || (gm && gm->IsDailyPuzzle())) return;
    const Vec2 first = selectedList.front()->GetCenterPosition();
    const Vec2 last = selectedList.back()->GetCenterPosition();
    float top = first.y;
    for (const LetterBoxUi* cell : selectedList) top = std::max(top, cell->GetCenterPosition().y);
    Vec2 position{(first.x + last.x) * 0.5f, top};
    // Over the leftmost column the badge sits a little higher.
    if (selectedList.front()->GetColumn() == 0) position.y += 50.0f / Engine::kCanvasUnitsPerWorldUnit;
    const BoardServices& services = BoardServices::Current();
    services.showComboIndicator(GetNode()->Parent(), position, services.getComboCount());
}

// Hands over the letter pictures in selection order, reparented to the board's node so that they
// outlive their cells. On a combo board the copy has to be made before the detach, while the cell
// still has its picture.
std::vector<Node*> GameBoardUI::FillLetterTextAndImageList(const std::vector<LetterBoxUi*>& selectedList) {
    std::vector<Node*> images;
    images.reserve(selectedList.size());
    const bool combo = IsCombo();
    for (LetterBoxUi* cell : selectedList) {
        // An exploding cell keeps showing its letter: a copy stays in it while the picture flies.
        Node* copy = combo ? cell->CreateLetterImageCopy(cell->visual) : nullptr;
        images.push_back(cell->DetachLetterImage(GetNode()));
        if (copy) cell->SetLetterImageObject(copy);
    }
    return images;
}

// Works out new indices only; nothing moves on screen until Move is called. A remaining cell goes
// down one row for each removed cell below it in its column: with rows 0 and 1 removed, a cell in
// row 3 gets two decreases. Removed cells are still read here, so they must not have been
// destroyed yet.
void GameBoardUI::CheckLettersToFallDown(const std::vector<LetterBoxUi*>& removed) {
    std::vector<std::pair<int, int>> deletedPositions;  // (row, column)
    for (const LetterBoxUi* cell : removed) deletedPositions.emplace_back(cell->GetRow(), cell->GetColumn());

    std::vector<LetterBoxUi*> remaining;
    for (LetterBoxUi* cell : letterBoxList)
        if (!Contains(removed, cell)) remaining.push_back(cell);

    // A column with no cells left closes up, so with column 2 emptied a cell in column 4 moves to
    // column 3. Falling-words boards skip this and keep their empty columns. Each column is listed
    // once, or a vertical word would shift its neighbours once per letter.
    std::vector<int> deletedColumns;
    if (!IsFallingWords()) {
        for (const auto& [row, column] : deletedPositions) {
            (void)row;
            if (std::find(deletedColumns.begin(), deletedColumns.end(), column) != deletedColumns.end()) continue;
            const bool stillUsed =
                std::any_of(remaining.begin(), remaining.end(),
                            [column = column](const LetterBoxUi* u) { return u->GetColumn() == column; });
            if (!stillUsed) deletedColumns.push_back(column);
        }
    }

    for (LetterBoxUi* cell : remaining) {
        for (const auto& [row, column] : deletedPositions)
            if (column == cell->GetColumn() && row < cell->GetRow()) cell->DecreaseBoardIndexRow();
        for (int column : deletedColumns)
            if (column < cell->GetColumn()) cell->DecreaseBoardIndexColumn();
    }
    // Runs as a separate pass, after the decreases of all the cells are in.
    for (LetterBoxUi* cell : remaining) cell->ShiftBoardIndex();
}

void GameBoardUI::RemoveSolvedLetterBoxes(const std::vector<LetterBoxUi*>& selectedList) {
    // The cells leave the list first in both variants, so later trimming, moving and shuffling no
    // longer see them, even while exploding cells are still in flight.
    for (LetterBoxUi* cell : selectedList) std::erase(letterBoxList, cell);
    if (!IsCombo()) {
        for (LetterBoxUi* cell : selectedList) cell->GetNode()->Destroy();
        return;
    }
    BoardServices::Current().playSound("WordExplosion");
    if (selectedList.empty()) return;
    const bool horizontal = selectedList.size() >= 2 && selectedList[0]->GetRow() == selectedList[1]->GetRow();
    const int length = static_cast<int>(selectedList.size());
    // Rows count upwards, so a first letter in a lower row than the second means the word was laid
    // out from bottom to top.
    const bool reversedVertical = selectedList.size() >= 2 && selectedList[0]->GetRow() < selectedList[1]->GetRow();
    for (LetterBoxUi* cell : selectedList) MakeLetterBoxExplode(cell, horizontal, length, reversedVertical);
}

void GameBoardUI::MakeLetterBoxExplode(LetterBoxUi* box, bool horizontal, int length, bool reversedVertical) {
    Node* node = box->GetNode();
    const int letterId = box->GetLetterId();
    box->ShowTrailRenderer();
    box->SetLetterBoxCanvasOrders(letterId);
    box->SetShadowVisible(false);
    // The shake would put the cell back where it stood on the board; stop it first.
    if (box->letterBoxAnimator) box->letterBoxAnimator->SetEnabled(false);
    if (Node* parent = GetNode()->Parent()) node->SetParent(parent, true);
    // A flying cell is no longer part of the board: the swipe must not pick it up.
    if (box->touchArea) box->touchArea->SetEnabled(false);
    box->PlayExplosionSparks();

    // k sets how far a cell flies sideways. In a horizontal word it is the distance from the
    // middle: five letters give -2, -1, 0, 1, 2. In a vertical word it grows from 0 at the bottom
    // letter to length - 1 at the top, whichever way the word runs.
    const float k = horizontal ? static_cast<float>(letterId) - (static_cast<float>(length) * 0.5f - 0.5f)
                               : static_cast<float>(reversedVertical ? length - 1 - letterId : letterId);
    Engine::Random& random = Engine::Random::Instance();
    const float jump = horizontal ? random.Range(200.0f, 275.0f) : random.Range(150.0f, 225.0f);
    // Drawn for each cell on its own, so neighbours may fly to opposite sides. With k = 2 a cell
    // ends up 400 units to one side, give or take the drift of up to 50.
    const float side = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
    const float spinDirection = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
    const float spin = random.Range(400.0f, 800.0f);
    const float drift = random.Range(-50.0f, 50.0f);

    // Read after the change of parent, because anchoredPosition is relative to the parent and both
    // vertical tweens are measured from this point.
    const Vec2 start = node->anchoredPosition;
    TweenX(node, start.x + side * k * 200.0f + drift, 1.5f);
    Engine::TweenRotate(node, spinDirection * spin, 1.5f);
    Engine::Ref<Node> ref(node);
    TweenY(node, start.y + jump, 0.2f).SetEase(Engine::Ease::OutCirc).OnComplete([ref, start] {
        Node* n = ref.Get();
        if (!n) return;
        Engine::Tween fall = TweenY(n, start.y - 1500.0f, 0.6f).SetEase(Engine::Ease::InCirc);
        // The fall slows down as it goes; the slow-down's second is the cell's last.
        Engine::TweenTimeScale(fall, 0.6f, 1.0f).SetEase(Engine::Ease::Linear);
        // Serves as a timer. The cell goes 0.2 + 1.0 = 1.2 seconds after the start, so the
        // 1.5-second sideways flight and spin are cut short rather than seen to stop.
        Engine::TweenValue(n, 0.0f, 1.0f, 1.0f, [](float) {}).SetEase(Engine::Ease::Linear).OnComplete([ref] {
            if (ref) ref->Destroy();
        });
    });
}

void GameBoardUI::StartMovingLetterBoxes() {
    const float duration = IsFallingWords() ? FallingWordsMoveDuration : MoveDuration;
    for (LetterBoxUi* box : letterBoxList) box->Move(duration);
}

void GameBoardUI::ResetGameState() {
    const BoardServices& services = BoardServices::Current();
    if (!IsCombo() && !services.isUserSegmentBFeedback()) services.playSound("CorrectPop");
    // A level left while the letters were landing stays left.
    if (auto* gm = Manager(); gm && gm->gameState == GameState::Animating) gm->gameState = GameState::Playing;
}

// Leaves gameState alone, so it stays as it was while the delay runs. Stopping the earlier
// sequence first keeps a second call from finishing the level twice.
void GameBoardUI::ResetGameStateAndFinishLevel() {
    finishSequence.Stop();
    finishSequence = StartRoutine(FinishLevelSequence());
}

// Reports the level's whole word count before the delay, so the count is in even if the board goes
// away during the wait. The manager is fetched only after the wait, when it may no longer exist.
Engine::Routine GameBoardUI::FinishLevelSequence() {
    BoardServices::Current().wordsFound(static_cast<int>(allWords.size()));
    co_await Engine::Wait(FinishLevelDelay);
    auto* gm = Manager();
    if (!gm) co_return;
    if (gm->GetGameType() == GameType::DailyPuzzle)
        gm->DailyPuzzleFinished();
    else
        gm->LevelFinished();
}

// An empty word list also counts as finished, since all_of is true for an empty range.
bool GameBoardUI::IsGameFinished() const {
    return std::all_of(allWords.begin(), allWords.end(), [](const Word& w) { return w.isSolved; });
}

}  // namespace GameSystem::UI::Board
