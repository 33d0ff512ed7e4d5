#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Node;
}
namespace GameSystem::UI::LetterBox {
class LetterBoxUi;
}

namespace Core::Ui::BubbleRoom {

// Keeps a speech bubble off what it talks about: the board's cells, the word slots and the
// preview of the swiped letters.

// The node's rectangle on the canvas (the box around it when it is turned).
Engine::Rect CanvasRect(const Engine::Node* node);

// The canvas rectangles of the running level's cells, word slots and (while it shows letters) the
// letter preview; empty when no level is on screen.
std::vector<Engine::Rect> PlayAreaRects();

// The canvas squares of these cells.
std::vector<Engine::Rect> CellRects(const std::vector<GameSystem::UI::LetterBox::LetterBoxUi*>& cells);

bool Overlaps(const Engine::Rect& a, const std::vector<Engine::Rect>& others);

// The bubble's tail tip, from wanted upward in small steps, at the first place where the bubble
// (body and tail, as bubbleRect gives it for a tip) clears every rectangle in avoid and stays under
// top. Wanted itself when it is clear or when no such place exists.
template <typename RectForTip>
Engine::Vec2 ClearTip(Engine::Vec2 wanted, float top, const std::vector<Engine::Rect>& avoid, RectForTip bubbleRect) {
    constexpr float kStep = 10.0f;
    // A little air between the bubble and the cells, so the tail does not seem to touch them.
    constexpr float kClearance = 14.0f;
    for (Engine::Vec2 tip = wanted;; tip.y += kStep) {
        Engine::Rect r = bubbleRect(tip);
        r = {r.x - kClearance, r.y - kClearance, r.w + 2.0f * kClearance, r.h + 2.0f * kClearance};
        if (r.y + r.h > top) return wanted;
        if (!Overlaps(r, avoid)) return tip;
    }
}

// Places a speech bubble of PointerArt (node bubble, its body) with its tail tip at canvasTip,
// raised as ClearTip finds room for body and tail away from avoid, under the top of screenRoot.
void PlaceClear(Engine::Node* bubble, Engine::Node* body, const Engine::Node* screenRoot, Engine::Vec2 canvasTip,
                const std::vector<Engine::Rect>& avoid);

}  // namespace Core::Ui::BubbleRoom
