#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"

namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace Core::Ui {

class TutorialFingerAnimator;
class TutorialFingerAnimatorForFallingWords;

// Pieces the first-level guide and the light tutorial both use.
namespace TutorialKit {

using Boxes = std::vector<GameSystem::UI::LetterBox::LetterBoxUi*>;

// A hidden, transparent tracing hand under root, handed to its animator.
void AddFinger(Engine::Node* root, const char* name, TutorialFingerAnimator* animator);
void AddFinger(Engine::Node* root, const char* name, TutorialFingerAnimatorForFallingWords* animator);

// The one word the board lets the player swipe now, lit above the overlay, in letter order;
// empty when there is none (or no board).
Boxes LightNextWord();

// Starts the hand tracing boxes: letter by letter on a falling-words board, else end to end.
void TraceWord(const Boxes& boxes, TutorialFingerAnimator* straight, TutorialFingerAnimatorForFallingWords* falling);

// Canvas positions of the boxes, in order.
std::vector<Engine::Vec2> CanvasPositions(const Boxes& boxes);
// The node's height on the canvas.
float CanvasHeight(const Engine::Node* node);

}  // namespace TutorialKit
}  // namespace Core::Ui
