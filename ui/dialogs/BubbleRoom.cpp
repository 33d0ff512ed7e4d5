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

using Engine::Node;
using Engine::Rect;
using Engine::Vec2;

namespace Core::Ui::BubbleRoom {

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

std::vector<Rect> PlayAreaRects() {
    std::vector<Rect> rects;
    if (auto* board = GameSystem::UI::Board::GameBoardUI::Instance()) {
        for (auto* box : board->GetLetterBoxList()) {
            if (!box || !box->GetNode()->ActiveInHierarchy()) continue;
            const float edge = box->GetBoxSize();
            const Vec2 c = box->GetNode()->CanvasPosition();
            rects.push_back({c.x - edge * 0.5f, c.y - edge * 0.5f, edge, edge});
        }
    }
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
        return both.w > 0.0f && both.h > 0.0f;
    });
}

}  // namespace Core::Ui::BubbleRoom
