#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/ScrollView.h"
#include "tests/engine/widgets/WidgetFixture.h"

using namespace Engine;

namespace {

class ButtonTest : public WidgetTests::WidgetFixture {
protected:
    Button* MakeButton(Node* parent, Vec2 position, Color color = Color::Hex(0x3366CC)) {
        Node* n = Box("Button", parent, position, {200, 100}, color);
        button = n->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        return button;
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnlyWhenReleasedOverTheSameButton) {
    MakeButton(Scene(), {0, 0});
    Node* other = Box("Other", Scene(), {0, 400}, {200, 100});
    Step();  // touch areas come from the last drawn frame

    Down({0, 0});
    EXPECT_EQ(clicks, 0);  // nothing on press
    EXPECT_TRUE(button->IsPressed());
    Up({10, 10});
    EXPECT_EQ(clicks, 1);

    // Pressed here, released over another area: no click.
    Down({0, 0});
    Move({0, 400});
    EXPECT_FALSE(button->IsPressed());  // the press look follows the finger
    Up({0, 400});
    // Pressed elsewhere, released here: no click either.
    Down({0, 400});
    Up({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(other, nullptr);
}

TEST_F(ButtonTest, NotInteractableTakesNoTapsAndShowsTheDisabledTint) {
    Color base = Color::Hex(0x3366CC);
    MakeButton(Scene(), {0, 0}, base);
    button->interactable = false;
    StepSeconds(0.2f);
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 0);
    Graphic* g = button->TargetGraphic();
    EXPECT_EQ(g->color, base * button->colors.disabled);

    // Back on: the tint fades out and leaves the graphic's own colour exactly.
    button->interactable = true;
    StepSeconds(0.3f);
    EXPECT_EQ(g->color, base);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, FadeGroupsAboveOrOverItStopTaps) {
    MakeButton(Scene(), {0, 0});
    // A dialog on top with a full-screen blocker.
    Node* dialog = Box("Dialog", Scene(), {0, 0}, {1080, 1920}, Color::Black().WithAlpha(0.5f));
    dialog->SetSortingOverride(DrawLayer::Dialogs, 0);
    auto* dialogGroup = dialog->AddComponent<FadeGroup>();
    Step();
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);

    // A dialog fading out that no longer blocks lets the tap through.
    dialogGroup->blocksRaycasts = false;
    Step();
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);

    // A group over the button itself that is not interactable: no tap, and the button says so.
    auto* ownGroup = Scene()->AddComponent<FadeGroup>();
    ownGroup->interactable = false;
    Step();
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_FALSE(button->Click());
}

TEST_F(ButtonTest, PressPopsDownAndSpringsBackOnTopOfTheNodesOwnScale) {
    MakeButton(Scene(), {0, 0});
    Node* n = button->GetNode();
    Step();
    Down({0, 0});
    StepSeconds(0.2f);
    EXPECT_NEAR(n->localScale.x, button->pressScale, 1e-4f);
    // Someone else rescales the button while it is held (a show-up tween): that becomes the base.
    n->localScale = {2.0f, 2.0f};
    Step();
    EXPECT_NEAR(n->localScale.x, 2.0f * button->pressScale, 1e-4f);
    Up({0, 0});
    bool overshot = false;
    for (int i = 0; i < 25; ++i) {
        Step();
        overshot = overshot || n->localScale.x > 2.0f;
    }
    EXPECT_TRUE(overshot);  // the release springs past and settles
    EXPECT_EQ(n->localScale, (Vec2{2.0f, 2.0f}));

    // Pop off: the scale is never touched.
    button->pressScale = 1.0f;
    Down({0, 0});
    StepSeconds(0.1f);
    EXPECT_EQ(n->localScale, (Vec2{2.0f, 2.0f}));
    Up({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, DragOnAnEnclosingScrollViewCancelsTheClick) {
    ScrollView* list = ScrollView::Create(Scene(), "List", {600, 800});
    list->content->SetSize({600, 2000});
    MakeButton(list->content.Get(), {0, -200});
    button->GetNode()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});  // 200 below the top of the list
    Step();
    Vec2 onButton = button->GetNode()->CanvasPosition();

    Down(onButton);
    Move(onButton + Vec2{0, 60});
    Move(onButton + Vec2{0, 200});
    EXPECT_TRUE(list->IsDragging());
    EXPECT_FALSE(button->IsPressed());
    Up(onButton + Vec2{0, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(list->content->anchoredPosition.y, 150.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(button->GetNode()->localScale, (Vec2{1, 1}));

    // A small wobble under the drag threshold is still a tap.
    list->StopMovement();
    list->SetVerticalNormalizedPosition(1.0f);
    Step();
    onButton = button->GetNode()->CanvasPosition();
    Down(onButton);
    Move(onButton + Vec2{5, 5});
    Up(onButton + Vec2{5, 5});
    EXPECT_EQ(clicks, 1);
}

TEST(UiEventTest, ListenersMayChangeTheListWhileItRuns) {
    UiEvent<int> event;
    std::vector<int> seen;
    int second = 0;
    event.AddListener([&](int v) {
        seen.push_back(v);
        event.RemoveListener(second);  // removed during the call: it still runs this time
    });
    second = event.AddListener([&](int v) { seen.push_back(v * 10); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    event.RemoveAllListeners();
    event.Invoke(3);
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
