/*
 * Finds room for a speech bubble so that it keeps off the parts of the screen in play. Everything
 * is first turned into upright rectangles in canvas space, so that nodes with different parents
 * can be compared. The play area supplies the rectangles to avoid, the overlap test compares one
 * rectangle with such a list, and the placement step measures the bubble at the tips it is asked
 * to try before settling it.
 */
#include "ui/dialogs/BubbleRoom.h"

#include <algorithm>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "game/slots/SelectedWordUI.h"
#include "game/slots/SlotContainerManager.h"
#include "game/slots/WordSlotUI.h"
#include "ui/GameContentUI.h"
#include "ui/dialogs/PointerArt.h"

using Engine::Node;
using Engine::Rect;
using Engine::Vec2;

namespace Core::Ui::BubbleRoom {

// All four corners are transformed and their extremes taken, so a rotated node yields its upright
// enclosing box: a 100 by 100 square turned 45 degrees gives about 141 by 141.
Rect CanvasRect(const Node* node) {
    const Rect local = node->LocalRect();
    const Engine::Affine m = node->CanvasMatrix();
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 corner : {local.Min(), local.Max(), Vec2{local.x, local.y + local.h}, Vec2{local.x + local.w, local.y}}) {
        const Vec2 p = m.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::vector<Rect> CellRects(const std::vector<GameSystem::UI::LetterBox::LetterBoxUi*>& cells) {
    std::vector<Rect> rects;
    for (auto* box : cells) {
        // Null and hidden cells are left out, so they do not take up room.
        if (!box || !box->GetNode()->ActiveInHierarchy()) continue;
        const float edge = box->GetBoxSize();
        const Vec2 c = box->GetNode()->CanvasPosition();
        // A square around the cell's centre: centre (200, 300) with edge 80 gives x 160, y 260.
        rects.push_back({c.x - edge * 0.5f, c.y - edge * 0.5f, edge, edge});
    }
    return rects;
}

// Collects what exists at the moment of the call, so the result goes stale once the layout
// changes. It is empty when there is neither a board nor visible content.
std::vector<Rect> PlayAreaRects() {
    std::vector<Rect> rects;
    if (auto* board = GameSystem::UI::Board::GameBoardUI::Instance()) rects = CellRects(board->GetLetterBoxList());
    if (auto* content = GameContentUI::Instance(); content && content->GetNode()->ActiveInHierarchy()) {
        if (content->slotArea)
            for (auto* slot : content->slotArea->GetComponentsInChildren<GameSystem::Slot::UI::WordSlotUI>())
                rects.push_back(CanvasRect(slot->GetNode()));
        // The letter preview is a band across the screen; it counts only while letters show in it.
        if (auto* preview = content->selectedWordUI;
            preview && preview->chipImage && preview->chipImage->GetNode()->ActiveInHierarchy())
            rects.push_back(CanvasRect(preview->chipImage->GetNode()->Parent()));
    }
    return rects;
}

bool Overlaps(const Rect& a, const std::vector<Rect>& others) {
    return std::any_of(others.begin(), others.end(), [&](const Rect& b) {
        const Rect both = Rect::Intersect(a, b);
        // Both sides must be positive, so rectangles that merely share an edge do not count as
        // overlapping.
        return both.w > 0.0f && both.h > 0.0f;
    });
}

void PlaceClear(Node* bubble, Node* body, const Node* screenRoot, Vec2 canvasTip, const std::vector<Rect>& avoid) {
    const Node* tail = bubble->Find("Tail");
    // Measuring a tip really moves the bubble there, then returns the smallest rectangle around
    // body and tail, or the body alone if there is no tail.
    auto rectFor = [&](Vec2 tip) {
        PointerArt::PlaceBubble(bubble, body, screenRoot, tip);
        const Rect b = CanvasRect(body);
        if (!tail) return b;
        const Rect t = CanvasRect(tail);
        const float x0 = std::min(b.x, t.x), y0 = std::min(b.y, t.y);
        return Rect{x0, y0, std::max(b.x + b.w, t.x + t.w) - x0, std::max(b.y + b.h, t.y + t.h) - y0};
    };
    const Rect screen = CanvasRect(screenRoot);
    // Places the bubble once more, because the measuring may have left it at a tip other than the
    // chosen one.
    PointerArt::PlaceBubble(bubble, body, screenRoot, ClearTip(canvasTip, screen.y + screen.h, avoid, rectFor));
}

}  // namespace Core::Ui::BubbleRoom
