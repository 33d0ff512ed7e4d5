#pragma once

#include <string>
#include <vector>

#include "core/enums/SwipeDirection.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace GameSystem::UI::Board {

// Turns the finger on the board into an ordered selection of cells and hands it to the word
// validator when the finger lifts. Under the default mechanic a selection is a straight, gap-free
// run from the first cell touched along one of four directions; under the falling-words mechanic a
// path of edge neighbours that may turn. Reads the primary pointer every frame through the engine's
// input and finds cells by a point test against their touch areas in world units.
class GameBoardLetterBoxDetector : public Engine::Component {
public:
    // Distance between the points the sweep tests, in world units; a cell is many steps wide.
    static constexpr float SweepStep = 0.05f;

    Core::Enums::SwipeDirection swipeDirection = Core::Enums::SwipeDirection::Up;
    float horizontalDifference = 0.0f;
    float verticalDifference = 0.0f;
    bool isTouching = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // False while the game is not in play, a dialog or a second screen is open, or the
    // puzzle-generation overlay shows: such frames do nothing at all.
    bool IsAvailable() const;
    // On release: the selection goes to the validator and the detector returns to idle.
    void HandleSelection();
    // LevelQuited.
    void CleanEverything();
    // DialogStarted.
    void CleanEverythingForDialogStart();

    // The selection in selection order (cells still alive).
    std::vector<LetterBox::LetterBoxUi*> SelectedList() const;
    LetterBox::LetterBoxUi* FirstSelection() const { return firstSelection.Get(); }

    // The run's direction for a finger offset from the first cell: the stronger axis, and
    // vertical on a tie (no movement at all reads as Down).
    static Core::Enums::SwipeDirection DirectionFor(float dx, float dy);

    // The steps of one frame, for a caller that drives the detector with its own positions.
    void HandleMouseClick(Engine::Vec2 touchWorldPosition);
    void HandleMouseClickFallingWords(Engine::Vec2 touchWorldPosition);
    // Adds the cell or drops the last one by the selection rules; true when the selection changed.
    bool AddOrRemoveLetter(LetterBox::LetterBoxUi* cell, Engine::Vec2 touchWorldPosition);

    // ---- desktop selection: the keyboard and click-click ----
    // Shows these cells (in order) as the selection instead of the current one.
    void SelectCells(const std::vector<LetterBox::LetterBoxUi*>& cells);
    // Drops the selection without validating it.
    void ClearSelection();
    // The cell a mouse click left selected, waiting for the click on the run's last cell.
    LetterBox::LetterBoxUi* ClickAnchor() const;
    // The straight run of live, touchable cells from one cell to another in its row or column, both
    // included; empty when they are not in line or a cell between them is missing.
    static std::vector<LetterBox::LetterBoxUi*> RunBetween(LetterBox::LetterBoxUi* from, LetterBox::LetterBoxUi* to);

private:
    LetterBox::LetterBoxUi* HandleRay(Engine::Vec2 worldPoint);
    void SetTouching(bool touching);
    void PublishSelectedWord();
    void FallingWordsSelectedWordChanged();
    void Prune();
    // A mouse press while a click anchor waits: true when it finished the click-click selection.
    bool PressWithAnchor(Engine::Vec2 touchWorldPosition);

    std::vector<Engine::Ref<LetterBox::LetterBoxUi>> selectedList;
    Engine::Ref<LetterBox::LetterBoxUi> firstSelection;
    Engine::Ref<LetterBox::LetterBoxUi> hitData;
    bool subscribed = false;
    bool clickAnchored = false;
    // The press finished a click-click selection: the rest of it, up to the release, is ignored.
    bool pressSpent = false;
};

}  // namespace GameSystem::UI::Board
