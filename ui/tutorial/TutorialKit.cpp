/*
 * Shared steps for showing a word on the board: making the hidden hand, picking and lighting the
 * word, and choosing how to trace it. LightNextWord returns the letters in order, and TraceWord
 * relies on that order for its route. Nothing is stored here; the animators and letter boxes hold
 * the state.
 */
#include "ui/tutorial/TutorialKit.h"

#include <algorithm>

#include "core/data/DataManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "ui/dialogs/PointerArt.h"
#include "ui/tutorial/TutorialFingerAnimator.h"

using namespace Engine;
using GameSystem::UI::LetterBox::LetterBoxUi;

namespace Core::Ui::TutorialKit {

namespace {

void Attach(Node* root, const char* name, TutorialFingerBase* animator) {
    Node* finger = PointerArt::MakeFinger(root);
    finger->SetName(name);
    finger->GetComponent<FadeGroup>()->alpha = 0.0f;
    // Stays inactive until the animator's Land switches it on.
    finger->SetActive(false);
    animator->fingerTransform = finger;
    animator->fingerGroup = finger->GetComponent<FadeGroup>();
    animator->fingerAnimator = finger->GetComponent<Animator>();
    // The hand image is optional: without a "Hand" child the pointer stays null and Land skips the
    // sprite.
    if (Node* hand = finger->Find("Hand")) animator->handImage = hand->GetComponent<Image>();
}

}  // namespace

void AddFinger(Node* root, const char* name, TutorialFingerAnimator* animator) {
    Attach(root, name, animator);
}
void AddFinger(Node* root, const char* name, TutorialFingerAnimatorForFallingWords* animator) {
    Attach(root, name, animator);
}

Boxes LightNextWord() {
    auto* board = GameSystem::UI::Board::GameBoardUI::Instance();
    if (!board) return {};
    Boxes boxes = board->GetAvailableLetterBoxListForTutorial();
    // Ids 7, 5, 6 become 5, 6, 7, so front and back are the word's first and last letters, as the
    // straight trace needs.
    std::sort(boxes.begin(), boxes.end(),
              [](const LetterBoxUi* a, const LetterBoxUi* b) { return a->GetLetterId() < b->GetLetterId(); });
    for (LetterBoxUi* box : boxes) box->SetCanvasSortingOrdersForTutorialHighlight();
    return boxes;
}

// Starts just one of the two animators and leaves the other untouched, so callers stop both when
// the word changes.
void TraceWord(const Boxes& boxes, TutorialFingerAnimator* straight, TutorialFingerAnimatorForFallingWords* falling) {
    if (boxes.empty()) return;
    if (Data::DataManager::IsFallingWordsMechanics()) {
        const Node* first = boxes.front()->GetNode();
        falling->InitializeFingerAnimation(CanvasPositions(boxes), first->Size().x * first->LossyScale().x);
    } else {
        straight->InitializeFingerAnimation(boxes.front(), boxes.back(), static_cast<int>(boxes.size()));
    }
}

std::vector<Vec2> CanvasPositions(const Boxes& boxes) {
    std::vector<Vec2> positions;
    for (const LetterBoxUi* box : boxes) positions.push_back(box->GetNode()->CanvasPosition());
    return positions;
}

float CanvasHeight(const Node* node) {
    // Size is local; the accumulated scale brings it to the canvas, so 100 at scale 0.8 gives 80.
    return node->Size().y * node->LossyScale().y;
}

}  // namespace Core::Ui::TutorialKit
