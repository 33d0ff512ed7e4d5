/*
 * Checks which node a touch reaches and how screen, canvas and world coordinates are turned into
 * each other. Boxes are drawn into a frame, and the event system then looks for the topmost touch
 * area of that frame, so each change to a node needs a Step before it can be seen. Some tests ask
 * the event system directly, while others send presses through the input queue and count what a
 * Tapper component receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Runtime.h"
#include "tests/support/RuntimeFixture.h"

using namespace Engine;

namespace {

// Emits one shape as large as its node, so that the node appears in the draw list and has
// something to be touched.
class Box : public Graphic {
public:
    void Draw(const DrawContext& ctx) override {
        DrawCommand cmd;
        cmd.kind = DrawKind::Shape;
        cmd.localRect = GetNode()->LocalRect();
        cmd.color = color;
        ctx.Emit(std::move(cmd));
    }
};

// Counts presses and clicks apart, because a press that is released elsewhere must raise only the
// first.
class Tapper : public Component, public IPointerClickHandler, public IPointerDownHandler {
public:
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    int clicks = 0;
    int downs = 0;
};

class HitTest : public TestSupport::RuntimeFixture {
protected:
    Node* MakeBox(const std::string& name, Node* parent, Vec2 pos, Vec2 size) {
        Node* n = Node::Create(name, parent);
        n->anchoredPosition = pos;
        n->sizeDelta = size;
        n->AddComponent<Box>()->raycastTarget = true;
        return n;
    }
    // Press and release at a canvas point through the real input path.
    void Tap(Vec2 canvas) {
        Step();  // touch areas are those of the last drawn frame
        Vec2 screen = runtime->GetCamera().CanvasToScreen(canvas);
        runtime->GetInput().QueuePointerDown(screen);
        runtime->GetInput().QueuePointerUp(screen);
        Step(3);
    }
};

TEST_F(HitTest, TopMostByLayerThenOrderThenTreeOrder) {
    Node* a = MakeBox("A", Scene(), {0, 0}, {200, 200});
    Node* b = MakeBox("B", Scene(), {50, 0}, {200, 200});
    Step();
    // A spans x from -100 to 100 and B from -50 to 150, so both lie under x = 60, while x = -90
    // further down meets only A.
    EXPECT_EQ(runtime->Events().RaycastTop({60, 0}), b);  // later in the tree draws on top
    a->SetSortingOverride(DrawLayer::Dialogs, 0);
    Step();
    EXPECT_EQ(runtime->Events().RaycastTop({60, 0}), a);
    // Both boxes are now in the same layer, so the order within it decides: 5 lies above 0.
    b->SetSortingOverride(DrawLayer::Dialogs, 5);
    Step();
    EXPECT_EQ(runtime->Events().RaycastTop({60, 0}), b);
    EXPECT_EQ(runtime->Events().RaycastTop({-90, 0}), a);
    EXPECT_EQ(runtime->Events().RaycastTop({400, 400}), nullptr);

    const DrawList& list = runtime->LastDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    // The commands are listed from bottom to top, so A with order 0 comes first and B last.
    EXPECT_EQ(list.commands[0].nodeName, "A");
    EXPECT_EQ(list.commands[1].layer, static_cast<int>(DrawLayer::Dialogs));
}

TEST_F(HitTest, FadeGroupsPassOrStopTouches) {
    Node* below = MakeBox("Below", Scene(), {0, 0}, {300, 300});
    auto* tapper = below->AddComponent<Tapper>();
    Node* shield = MakeBox("Shield", Scene(), {0, 0}, {300, 300});
    auto* group = shield->AddComponent<FadeGroup>();
    Step();  // touch areas come from the last drawn frame

    // An ordinary overlay takes the touch.
    Tap({0, 0});
    EXPECT_EQ(tapper->clicks, 0);

    // Not interactable: still stops the touch, and acts on nothing.
    group->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(tapper->clicks, 0);
    // The shield is still the topmost hit; being not interactable changes what it does with a
    // touch, not whether it is found.
    EXPECT_EQ(runtime->Events().RaycastTop({0, 0}), shield);

    // Not blocking: the touch passes through to what is below, even when faded out.
    group->blocksRaycasts = false;
    group->alpha = 0.0f;
    Tap({0, 0});
    EXPECT_EQ(tapper->clicks, 1);
    // A single press in total shows that the first two taps did not reach the lower box even as a
    // press.
    EXPECT_EQ(tapper->downs, 1);
}

TEST_F(HitTest, ClickNeedsReleaseOverTheSameTarget) {
    Node* button = MakeBox("Button", Scene(), {0, 0}, {100, 100});
    auto* tapper = button->AddComponent<Tapper>();
    Step();
    Camera& cam = runtime->GetCamera();
    runtime->GetInput().QueuePointerDown(cam.CanvasToScreen({0, 0}));
    // The press is handled in a frame of its own, before the pointer moves away.
    Step();
    runtime->GetInput().QueuePointerMove(cam.CanvasToScreen({300, 300}));
    // The button reaches only 50 units from its centre, so this release is far outside it.
    runtime->GetInput().QueuePointerUp(cam.CanvasToScreen({300, 300}));
    Step(2);
    EXPECT_EQ(tapper->downs, 1);
    EXPECT_EQ(tapper->clicks, 0);
    // Inactive buttons are no touch areas.
    button->SetActive(false);
    Tap({0, 0});
    EXPECT_EQ(tapper->downs, 1);
}

TEST_F(HitTest, RotatedAndScaledAreasAndColliders) {
    Node* bar = MakeBox("Bar", Scene(), {0, 0}, {400, 40});
    // After the quarter turn the 400 x 40 bar covers x from -20 to 20 and y from -200 to 200, so
    // (0, 150) hits it and (150, 0) does not.
    bar->localRotation = 90;  // now tall and thin
    Step();
    EXPECT_EQ(runtime->Events().RaycastTop({0, 150}), bar);
    EXPECT_EQ(runtime->Events().RaycastTop({150, 0}), nullptr);

    Node* world = Node::Create("World", Scene());
    // The scale lets the children be placed and sized in world units, which are also the units of
    // the points given to OverlapPoint.
    world->localScale = {kCanvasUnitsPerWorldUnit, kCanvasUnitsPerWorldUnit};
    Node* cell = Node::Create("Cell", world);
    cell->SetLocalPosition({1.0f, 1.0f});
    cell->AddComponent<Collider2D>()->size = {0.5f, 0.5f};
    Step();
    // The collider is centred on (1, 1) and reaches 0.25 to each side, so x may go up to 1.25: 1.2
    // is inside and 1.3 is not.
    ASSERT_NE(runtime->Events().OverlapPoint({1.2f, 0.8f}), nullptr);
    EXPECT_EQ(runtime->Events().OverlapPoint({1.3f, 0.8f}), nullptr);
}

TEST(CameraTest, LetterboxesTheReferenceCanvas) {
    Camera cam;
    cam.SetScreenSize({1080, 1080});  // square window: bars left and right
    // The height is the tighter side, so the scale is 1080 / 1920 = 0.5625. The canvas is then
    // 607.5 pixels wide, which leaves a bar of 236.25 on either side.
    EXPECT_FLOAT_EQ(cam.Scale(), 1080.0f / 1920.0f);
    Vec2 centre = cam.ScreenToCanvas({540, 540});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    // Screen y counts down from the top while world y counts up from the centre, so the top edge
    // is half of the 10 units.
    Vec2 top = cam.ScreenToWorld({540, 0});
    EXPECT_NEAR(top.y, 5.0f, 1e-4);  // the camera is 10 world units high
    // The point x = 123 lies in the left bar, so the conversion must work outside the canvas too
    // and not clamp to its edge.
    Vec2 back = cam.WorldToScreen(cam.ScreenToWorld({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}

}  // namespace
