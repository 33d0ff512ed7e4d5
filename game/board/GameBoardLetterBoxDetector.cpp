/*
 * Reads the primary pointer once per frame and grows, shrinks or completes a selection of cells
 * from it. Update passes a held pointer to the handler of the running mechanic; both handlers
 * change the selection through AddOrRemoveLetter, and the release goes to HandleSelection, which
 * validates and resets. A mouse click on a single cell takes a second path: the cell stays
 * selected as an anchor, and the next press runs through PressWithAnchor, RunBetween and
 * SelectCells. Cells may be destroyed between frames, so they are held by Ref and filtered with
 * IsGone or Prune before use. Listeners learn of changes through SelectedWordChanged and
 * PlayerStartedOrStoppedTouching.
 */
#include "game/board/GameBoardLetterBoxDetector.h"

#include <algorithm>
#include <cmath>

#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/core/Printer.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Runtime.h"
#include "game/board/BoardServices.h"
#include "game/board/GameBoardUI.h"
#include "game/board/GameBoardWordValidator.h"
#include "game/board/PuzzleGenerationLoading.h"
#include "game/letterbox/LetterBoxUi.h"

namespace GameSystem::UI::Board {

using Core::Enums::SwipeDirection;
using Engine::Vec2;
using LetterBox::LetterBoxUi;

namespace {
// A cell whose node is being destroyed is as good as gone for the swipe.
bool IsGone(const LetterBoxUi* cell) {
    // Null is tested first and counts as gone, so the result of Ref::Get or of a failed lookup can
    // be passed straight in.
    return !cell || cell->IsDestroying() || cell->GetNode()->IsDestroying();
}
}  // namespace

void GameBoardLetterBoxDetector::Awake() {
    // Start calls Awake again, so a repeated call must not subscribe twice. The flag is set only
    // once the hub exists, which leaves a failed first attempt open for the second.
    if (subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelQuitObservers.Subscribe(this, &GameBoardLetterBoxDetector::CleanEverything);
        hub->NotifyOnDialogStartedObservers.Subscribe(this, &GameBoardLetterBoxDetector::CleanEverythingForDialogStart);
        subscribed = true;
    }
}

void GameBoardLetterBoxDetector::Start() {
    Awake();
}

void GameBoardLetterBoxDetector::OnDestroy() {
    if (!subscribed) return;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &GameBoardLetterBoxDetector::CleanEverything);
        hub->NotifyOnDialogStartedObservers.Unsubscribe(this,
                                                        &GameBoardLetterBoxDetector::CleanEverythingForDialogStart);
    }
    subscribed = false;
}

bool GameBoardLetterBoxDetector::IsAvailable() const {
    auto* gm = Core::Logic::GameManager::Instance();
    // Without a manager the game counts as not playing, so no input is handled.
    if (!gm || gm->gameState != Core::Enums::GameState::Playing) return false;
    const BoardServices& services = BoardServices::Current();
    if (services.isDialogOpen() || services.isSecondScreenOpen()) return false;
    if (auto* overlay = PuzzleGenerationLoading::Instance(); overlay && overlay->IsShowing()) return false;
    return true;
}

void GameBoardLetterBoxDetector::Update(float) {
    if (!IsAvailable()) return;
    Engine::Runtime* runtime = Engine::Runtime::Current();
    const Engine::Input& input = runtime->GetInput();
    const Vec2 touch = runtime->GetCamera().ScreenToWorld(input.PointerScreen());
    const bool fallingWords = BoardServices::Current().isFallingWordsMechanics();
    if (input.PointerPressed()) {
        // A new press starts unspent even if the release of the last one fell into a frame that
        // returned early above.
        pressSpent = false;
        if (clickAnchored && !fallingWords) pressSpent = PressWithAnchor(touch);
    }
    if (pressSpent) {
        // HandleSelection or ClearSelection has already emptied the list, so the rest of this
        // press would otherwise be swept as a new swipe.
        if (input.PointerReleased()) pressSpent = false;
        return;
    }
    if (input.PointerHeld()) {
        if (fallingWords)
            HandleMouseClickFallingWords(touch);
        else
            HandleMouseClick(touch);
    }
    if (input.PointerReleased()) {
        // Gone cells must leave before the size is tested, or a dead one would count towards the
        // single cell that makes a click.
        Prune();
        // A mouse click that stays on one cell keeps it selected: the next click on a cell in
        // line selects the run between them. A touch hands even one cell over at once.
        const bool click = !fallingWords && !input.PointerIsTouch() && selectedList.size() == 1 &&
                           HandleRay(touch) == selectedList.front().Get();
        if (click) {
            clickAnchored = true;
            // The pointer is up, but selectedList and firstSelection keep the cell until the next
            // press decides what becomes of it.
            SetTouching(false);
            return;
        }
        if (!selectedList.empty()) HandleSelection();
    }
}

bool GameBoardLetterBoxDetector::PressWithAnchor(Vec2 touch) {
    // Must be read before the flag is cleared, because ClickAnchor returns null without it.
    LetterBoxUi* anchor = ClickAnchor();
    clickAnchored = false;
    LetterBoxUi* cell = HandleRay(touch);
    // The anchor has died since the click; the press then goes on as an ordinary one.
    if (!anchor) return false;
    if (cell == anchor) {
        // A second click on the same cell lets it go.
        ClearSelection();
        return true;
    }
    // Empty space and an untouchable target give an empty run, so they are handled like a cell
    // that is out of line.
    const std::vector<LetterBoxUi*> run =
        cell && cell->IsTouchable() ? RunBetween(anchor, cell) : std::vector<LetterBoxUi*>{};
    if (run.empty()) {
        // Not in line: this press starts a new selection of its own.
        ClearSelection();
        // False lets Update go on in this same frame, where HandleMouseClick can pick up the
        // pressed cell as the first of a new swipe.
        return false;
    }
    // SelectCells publishes the whole word before HandleSelection validates it, so listeners see
    // the same kind of events as in a swipe.
    SelectCells(run);
    HandleSelection();
    return true;
}

LetterBoxUi* GameBoardLetterBoxDetector::ClickAnchor() const {
    if (!clickAnchored || selectedList.size() != 1) return nullptr;
    LetterBoxUi* cell = selectedList.front().Get();
    return IsGone(cell) ? nullptr : cell;
}

std::vector<LetterBoxUi*> GameBoardLetterBoxDetector::RunBetween(LetterBoxUi* from, LetterBoxUi* to) {
    std::vector<LetterBoxUi*> run;
    const GameBoardUI* board = GameBoardUI::Instance();
    if (!board || IsGone(from) || IsGone(to)) return run;
    const int dRow = to->GetRow() - from->GetRow();
    const int dColumn = to->GetColumn() - from->GetColumn();
    // Exactly one difference may be non-zero. This refuses diagonals and bent paths as well as the
    // same cell twice, where both are zero.
    if ((dRow != 0) == (dColumn != 0)) return run;
    // One term is zero, so the sum is the distance. From row 2, column 1 to row 2, column 4 it is
    // 3, and the loop visits columns 1, 2, 3 and 4, both ends included.
    const int steps = std::abs(dRow) + std::abs(dColumn);
    const int stepRow = dRow == 0 ? 0 : dRow / std::abs(dRow);
    const int stepColumn = dColumn == 0 ? 0 : dColumn / std::abs(dColumn);
    for (int i = 0; i <= steps; ++i) {
        const int row = from->GetRow() + stepRow * i;
        const int column = from->GetColumn() + stepColumn * i;
        LetterBoxUi* found = nullptr;
        for (LetterBoxUi* cell : board->GetLetterBoxList())
            if (!IsGone(cell) && cell->GetRow() == row && cell->GetColumn() == column) found = cell;
        // One gap or untouchable cell voids the whole run; a partial run is not returned.
        if (!found || !found->IsTouchable()) return {};
        run.push_back(found);
    }
    return run;
}

void GameBoardLetterBoxDetector::SelectCells(const std::vector<LetterBoxUi*>& cells) {
    // The loop below calls Deselect without a check, so dead cells have to be gone by then.
    Prune();
    for (const auto& ref : selectedList)
        if (LetterBoxUi* cell = ref.Get(); std::find(cells.begin(), cells.end(), cell) == cells.end()) cell->Deselect();
    std::vector<Engine::Ref<LetterBoxUi>> next;
    for (LetterBoxUi* cell : cells) {
        const bool had = std::any_of(selectedList.begin(), selectedList.end(),
                                     [cell](const auto& ref) { return ref.Get() == cell; });
        // Cells that stay selected do not pop again when a run is replaced by a longer or shorter
        // one.
        if (!had) cell->PopForSelection();
        next.emplace_back(cell);
    }
    // Order counts as well as content, since the same cells in another order spell another word.
    // An unchanged selection causes no sound and no event.
    const bool changed = next.size() != selectedList.size() ||
                         !std::equal(next.begin(), next.end(), selectedList.begin(),
                                     [](const auto& a, const auto& b) { return a.Get() == b.Get(); });
    selectedList = std::move(next);
    firstSelection = cells.empty() ? nullptr : cells.front();
    clickAnchored = false;
    if (!changed) return;
    // An emptied selection makes no sound, but the empty word is still published below.
    if (!selectedList.empty()) BoardServices::Current().playBlob(static_cast<int>(selectedList.size()));
    PublishSelectedWord();
}

void GameBoardLetterBoxDetector::ClearSelection() {
    // SelectedList returns a separate list of live cells, so Deselect is not called on a dead one.
    for (LetterBoxUi* cell : SelectedList()) cell->Deselect();
    // Taken before the list is cleared: the empty word is announced only if something was
    // selected.
    const bool had = !selectedList.empty();
    selectedList.clear();
    firstSelection.Reset();
    clickAnchored = false;
    SetTouching(false);
    if (had)
        if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->SelectedWordChanged("");
}

// The result can be shorter than selectedList, as gone cells are skipped here but not removed;
// Prune does the removing.
std::vector<LetterBoxUi*> GameBoardLetterBoxDetector::SelectedList() const {
    std::vector<LetterBoxUi*> cells;
    cells.reserve(selectedList.size());
    for (const auto& ref : selectedList)
        if (LetterBoxUi* cell = ref.Get(); !IsGone(cell)) cells.push_back(cell);
    return cells;
}

void GameBoardLetterBoxDetector::Prune() {
    std::erase_if(selectedList, [](const Engine::Ref<LetterBoxUi>& ref) { return IsGone(ref.Get()); });
}

LetterBoxUi* GameBoardLetterBoxDetector::HandleRay(Vec2 worldPoint) {
    Engine::Collider2D* hit = Engine::Runtime::Current()->Events().OverlapPoint(worldPoint);
    // A collider whose node carries no LetterBoxUi gives null, just like empty space.
    LetterBoxUi* cell = hit ? hit->GetNode()->GetComponent<LetterBoxUi>() : nullptr;
    if (IsGone(cell)) cell = nullptr;
    hitData = cell;
    return cell;
}

void GameBoardLetterBoxDetector::SetTouching(bool touching) {
    // The event goes out on a change only, so the sweep can call this for every point it tests.
    if (isTouching == touching) return;
    isTouching = touching;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->PlayerStartedOrStoppedTouching(touching);
}

void GameBoardLetterBoxDetector::PublishSelectedWord() {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->SelectedWordChanged(GameBoardUI::GetSelectedWord(SelectedList()));
}

SwipeDirection GameBoardLetterBoxDetector::DirectionFor(float dx, float dy) {
    // The sign of the stronger axis decides: an offset of (0.3, -0.2) is Right, (0.1, -0.2) is
    // Down.
    if (std::fabs(dx) > std::fabs(dy)) return dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return dy > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

void GameBoardLetterBoxDetector::HandleMouseClick(Vec2 touch) {
    Prune();
    LetterBoxUi* first = firstSelection.Get();
    if (IsGone(first)) first = nullptr;
    // Either the swipe is just beginning or its first cell was destroyed on the way; both look for
    // a cell under the finger.
    if (!first) {
        LetterBoxUi* cell = HandleRay(touch);
        if (!cell) return;
        SetTouching(true);
        // An untouchable cell (tutorials) starts nothing.
        if (!cell->IsTouchable()) return;
        AddOrRemoveLetter(cell, touch);
        firstSelection = cell;
        first = cell;
    }

    // Offsets are measured from the first cell's centre, not from where the press began, so a
    // press off the centre already has a direction.
    const Vec2 f = first->GetCenterPosition();
    horizontalDifference = touch.x - f.x;
    verticalDifference = touch.y - f.y;
    const float dx = horizontalDifference;
    const float dy = verticalDifference;
    const SwipeDirection direction = DirectionFor(dx, dy);

    // swipeDirection survives from the last swipe, so the first frame of a new one can come
    // through here too, with nothing to drop.
    if (direction != swipeDirection) {
        // A turn starts the run again from the first cell.
        const bool dropped = selectedList.size() > 1;
        for (std::size_t i = 1; i < selectedList.size(); ++i)
            if (LetterBoxUi* cell = selectedList[i].Get()) cell->Deselect();
        selectedList.assign(1, Engine::Ref<LetterBoxUi>(first));
        swipeDirection = direction;
        // With one cell selected a turn leaves the word as it was, so there is nothing to
        // announce.
        if (dropped) PublishSelectedWord();
    }

    // The run follows the first cell's row or column, whatever the finger's drift.
    Vec2 snapped = touch;
    if (direction == SwipeDirection::Right || direction == SwipeDirection::Left)
        snapped.y = f.y;
    else
        snapped.x = f.x;

    auto sample = [&](Vec2 point) {
        LetterBoxUi* cell = HandleRay(point);
        if (!cell) return;
        SetTouching(true);
        // The finger's real position is passed on, not the sampled point, because
        // AddOrRemoveLetter judges a way back by where the finger is.
        if (cell->IsTouchable()) AddOrRemoveLetter(cell, touch);
    };
    // Samples at whole steps from the first cell's centre, never beyond the finger.
    for (int i = 0;; ++i) {
        // Every frame walks the whole stretch again, so cells a fast finger jumped over between
        // frames are still found. With the finger 0.12 from the centre the points are 0, 0.05 and
        // 0.10, and 0.15 ends the sweep. Multiplying instead of adding up keeps rounding errors
        // from growing.
        const float d = static_cast<float>(i) * SweepStep;
        Vec2 point = f;
        switch (direction) {
            case SwipeDirection::Up:
                point.y = f.y + d;
                if (point.y > snapped.y) return;
                break;
            case SwipeDirection::Down:
                point.y = f.y - d;
                if (point.y < snapped.y) return;
                break;
            case SwipeDirection::Right:
                point.x = f.x + d;
                if (point.x > snapped.x) return;
                break;
            case SwipeDirection::Left:
                point.x = f.x - d;
                if (point.x < snapped.x) return;
                break;
        }
        sample(point);
    }
}

void GameBoardLetterBoxDetector::HandleMouseClickFallingWords(Vec2 touch) {
    Prune();
    // There is no sweep here: the path may turn, so just the point under the finger is tested.
    Engine::Collider2D* hit = Engine::Runtime::Current()->Events().OverlapPoint(touch);
    if (!hit) return;
    SetTouching(true);
    LetterBoxUi* cell = hit->GetNode()->GetComponent<LetterBoxUi>();
    hitData = cell;
    if (!cell || !cell->IsTouchable()) {
        Engine::Printer::Print("PROBLEM WITH FALLING WORD DETECTION!", Engine::Color::Hex(0xFF5A5F));
        return;
    }
    // The joins between cells are redrawn only when the path has changed.
    if (AddOrRemoveLetter(cell, touch)) FallingWordsSelectedWordChanged();
}

bool GameBoardLetterBoxDetector::AddOrRemoveLetter(LetterBoxUi* cell, Vec2 touch) {
    const std::size_t n = selectedList.size();
    LetterBoxUi* last = n > 0 ? selectedList.back().Get() : nullptr;
    const bool selected =
        std::any_of(selectedList.begin(), selectedList.end(), [cell](const auto& ref) { return ref.Get() == cell; });
    if (selected) {
        bool farEnough = true;
        // The straight sweep crosses the earlier cells again in every frame, so meeting one does
        // not show that the finger went back; its distance from the last cell must. Under falling
        // words the tested point is the finger itself, and touching the previous cell is enough.
        if (!BoardServices::Current().isFallingWordsMechanics() && last) {
            const GameBoardUI* board = GameBoardUI::Instance();
            // This is half a cell's width. With w = 0.5 and a Right swipe whose last cell is
            // centred at x = 3, the cell is dropped once the finger is left of 2.5.
            const float w = board ? board->letterBoxWorldWidth : 0.0f;
            const Vec2 l = last->GetCenterPosition();
            switch (swipeDirection) {
                case SwipeDirection::Up:
                    farEnough = touch.y < l.y - w;
                    break;
                case SwipeDirection::Right:
                    farEnough = touch.x < l.x - w;
                    break;
                case SwipeDirection::Down:
                    farEnough = touch.y > l.y + w;
                    break;
                case SwipeDirection::Left:
                    farEnough = touch.x > l.x + w;
                    break;
            }
        }
        // Only the last but one cell can undo the last, one step per call. The n < 2 test must
        // come first, since n - 2 would wrap round for an unsigned size.
        if (!farEnough || n < 2 || selectedList[n - 2].Get() != cell) return false;
        last->Deselect();
        selectedList.pop_back();
    } else {
        // A refused cell leaves the selection as it is, so the run cannot jump a gap even though
        // the sweep goes on behind it. The first cell has no neighbour to match.
        if (last && !cell->IsNeighbor(last->GetBoardIndex())) return false;
        cell->PopForSelection();
        selectedList.emplace_back(cell);
    }
    BoardServices::Current().playBlob(static_cast<int>(selectedList.size()));
    PublishSelectedWord();
    return true;
}

void GameBoardLetterBoxDetector::FallingWordsSelectedWordChanged() {
    const std::vector<LetterBoxUi*> cells = SelectedList();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        bool top = false, right = false, bottom = false, left = false;
        // Rows count upwards, so a neighbour one row higher opens the top side. On the path (0,0),
        // (0,1), (1,1), given as row and column, the middle cell gets left and top.
        auto mark = [&](const LetterBoxUi* neighbour) {
            const int dRow = neighbour->GetRow() - cells[i]->GetRow();
            const int dColumn = neighbour->GetColumn() - cells[i]->GetColumn();
            top = top || dRow == 1;
            bottom = bottom || dRow == -1;
            right = right || dColumn == 1;
            left = left || dColumn == -1;
        };
        // Only the cells before and after on the path are joined; others that merely touch on the
        // board are not.
        if (i > 0) mark(cells[i - 1]);
        if (i + 1 < cells.size()) mark(cells[i + 1]);
        cells[i]->SetTouchImage(BoardServices::Current().getFallingWordsTouchSprite(top, right, bottom, left));
    }
}

void GameBoardLetterBoxDetector::HandleSelection() {
    clickAnchored = false;
    // The validator gets its own list of live cells, so clearing selectedList afterwards does not
    // affect it. Unlike ClearSelection, this does not deselect the cells.
    const std::vector<LetterBoxUi*> cells = SelectedList();
    GameBoardWordValidator::CheckSelectedList(cells);
    selectedList.clear();
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->SelectedWordChanged("");
    SetTouching(false);
    firstSelection.Reset();
}

void GameBoardLetterBoxDetector::CleanEverything() {
    clickAnchored = false;
    // The cells are not deselected, because GameBoardUI destroys them on the same event.
    selectedList.clear();
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->SelectedWordChanged("");
    // The touch that was going on belongs to the level that was left.
    SetTouching(false);
    firstSelection.Reset();
}

void GameBoardLetterBoxDetector::CleanEverythingForDialogStart() {
    clickAnchored = false;
    // The board stays behind the dialog, so its cells must get their normal look back. The swipe
    // has to end here: Update ignores the pointer while a dialog is open and may miss the release.
    for (LetterBoxUi* cell : SelectedList()) cell->Deselect();
    selectedList.clear();
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) hub->SelectedWordChanged("");
    SetTouching(false);
    firstSelection.Reset();
}

}  // namespace GameSystem::UI::Board
