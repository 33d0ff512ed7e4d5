// A speech bubble kept off the cells: it stays where it was asked to be when that is clear, rises
// to the first gap over what it would cover, and keeps its place when no gap is left on screen.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "tests/support/LetterInk.h"
#include "tests/support/RuntimeFixture.h"
#include "ui/dialogs/BubbleRoom.h"
#include "ui/dialogs/PointerArt.h"

namespace {

using Core::Ui::BubbleRoom::PlaceClear;
using Engine::Node;
using Engine::Rect;
using Engine::Vec2;

class BubbleRoomTest : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        root = Node::Create("Screen", Scene());
        root->Stretch();
        bubble = Core::Ui::PointerArt::MakeBubble(root, &text, &body);
        Step();
    }
    bool Clear(const std::vector<Rect>& cells) const {
        for (const char* part : {"Body", "Tail"})
            for (const Rect& cell : cells) {
                const Rect both = Rect::Intersect(TestSupport::CanvasBounds(bubble->Find(part)), cell);
                if (both.w > 0.0f && both.h > 0.0f) return false;
            }
        return true;
    }
    Node* root = nullptr;
    Node* bubble = nullptr;
    Node* body = nullptr;
    Engine::Text* text = nullptr;
};

TEST_F(BubbleRoomTest, RisesToTheFirstGapOverTheCellsOrStaysWhenThereIsNone) {
    const Vec2 tip{200, -700};
    // Nothing in the way: the tip is where it was asked to be.
    PlaceClear(bubble, body, root, tip, {{-540, 0, 200, 200}});
    EXPECT_NEAR(bubble->CanvasPosition().y, tip.y, 0.01f);

    // Two cells stacked over the tip with a gap above them: the bubble goes over the top one.
    const std::vector<Rect> column{{150, -650, 160, 160}, {150, -480, 160, 160}};
    PlaceClear(bubble, body, root, tip, column);
    EXPECT_TRUE(Clear(column));
    EXPECT_GT(bubble->CanvasPosition().y, -320.0f);
    EXPECT_LT(bubble->CanvasPosition().y, -250.0f) << "the first gap, not the top of the screen";
    EXPECT_NEAR(bubble->CanvasPosition().x, tip.x, 0.01f);

    // A wall up to the top of the screen: no gap, so it stays where it was asked to be.
    const std::vector<Rect> wall{{-540, -650, 1080, 1610}};
    PlaceClear(bubble, body, root, tip, wall);
    EXPECT_NEAR(bubble->CanvasPosition().y, tip.y, 0.01f);
}

}  // namespace
