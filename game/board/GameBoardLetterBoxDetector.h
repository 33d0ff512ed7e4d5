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

private:
    LetterBox::LetterBoxUi* HandleRay(Engine::Vec2 worldPoint);
    void SetTouching(bool touching);
    void PublishSelectedWord();
    void FallingWordsSelectedWordChanged();
    void Prune();

    std::vector<Engine::Ref<LetterBox::LetterBoxUi>> selectedList;
    Engine::Ref<LetterBox::LetterBoxUi> firstSelection;
    Engine::Ref<LetterBox::LetterBoxUi> hitData;
    bool subscribed = false;
};

}  // namespace GameSystem::UI::Board
