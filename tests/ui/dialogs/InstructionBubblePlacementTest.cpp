// The instruction bubble of a power-up on a real level: it leaves the board's cells and the word
// slots in view, and still points from above at its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/Constants.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "game/slots/WordSlotUI.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameBoardSetup.h"
#include "ui/GameContentUI.h"
#include "ui/dialogs/InstructionDialogUI.h"
#include "ui/footer/GameFooterUI.h"

namespace {

using Core::Data::Constants;
using Core::Ui::InstructionDialogUI;
using Engine::Node;
using Engine::Rect;
using Engine::Vec2;

// The box around a node's four corners on the canvas.
Rect Bounds(const Node* node) {
    const Rect local = node->LocalRect();
    const Engine::Affine m = node->CanvasMatrix();
    const Vec2 corners[] = {m.Apply(local.Min()), m.Apply(local.Max()), m.Apply({local.x, local.y + local.h}),
                            m.Apply({local.x + local.w, local.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Intersect(const Rect& a, const Rect& b) {
    const Rect both = Rect::Intersect(a, b);
    return both.w > 0.0f && both.h > 0.0f;
}

class InstructionBubblePlacementTest : public UiTests::UiFixture {
protected:
    // Plays into the level whose first frames open the instruction about a power-up, and checks
    // where its bubble ended up.
    void ExpectBubbleClearOfPlay(int level) {
        BuildScreens(level);
        GameBoardSetup::Create(screens);
        GameSystem::UI::Footer::GameFooterUI::Create(screens->footerArea);
        SettleScreens();
        PlayIntoGame();
        InstructionDialogUI* view = nullptr;
        for (int i = 0; i < 400 && !view; ++i) {
            Step();
            view = Scene()->GetComponentInChildren<InstructionDialogUI>();
        }
        ASSERT_NE(view, nullptr);
        StepSeconds(0.5f);
        ASSERT_TRUE(view->messageBubbleTransform->ActiveInHierarchy());

        std::vector<Rect> play;
        for (auto* box : GameSystem::UI::Board::GameBoardUI::Instance()->GetLetterBoxList()) {
            const Vec2 centre = box->GetNode()->CanvasPosition();
            const float e = box->GetBoxSize();
            play.push_back({centre.x - e * 0.5f, centre.y - e * 0.5f, e, e});
        }
        const size_t cells = play.size();
        ASSERT_GT(cells, 0u);
        for (auto* slot :
             GameContentUI::Instance()->slotArea->GetComponentsInChildren<GameSystem::Slot::UI::WordSlotUI>())
            play.push_back(Bounds(slot->GetNode()));
        ASSERT_GT(play.size(), cells);

        const Rect body = Bounds(view->messageBubbleBody);
        const Rect tail = Bounds(view->messageBubbleTransform->Find("Tail"));
        for (size_t i = 0; i < play.size(); ++i) {
            EXPECT_FALSE(Intersect(body, play[i])) << (i < cells ? "cell " : "slot ") << i;
            EXPECT_FALSE(Intersect(tail, play[i])) << (i < cells ? "cell " : "slot ") << i;
        }
        // Still on screen, above its button, the tail under the body.
        const Node* button = view->targetTransform.Get();
        ASSERT_NE(button, nullptr);
        const Rect target = Bounds(button);
        EXPECT_GE(body.x, -540.0f);
        EXPECT_LE(body.x + body.w, 540.0f);
        EXPECT_LE(body.y + body.h, 960.0f);
        EXPECT_GE(tail.y, target.y + target.h - 1.0f);
        EXPECT_LT(tail.y, body.y);
    }
};

TEST_F(InstructionBubblePlacementTest, HintBubbleLeavesCellsAndSlotsInView) {
    ExpectBubbleClearOfPlay(Constants::HintActivationLimit);
}

TEST_F(InstructionBubblePlacementTest, ShuffleBubbleLeavesCellsAndSlotsInView) {
    ExpectBubbleClearOfPlay(Constants::ShuffleActivationLimit);
}

}  // namespace
