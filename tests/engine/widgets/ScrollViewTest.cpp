#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/ScrollView.h"
#include "tests/engine/widgets/WidgetFixture.h"

using namespace Engine;

namespace {

// A vertical list: 800 high view at the canvas centre, 2000 of content, so 1200 can scroll.
class ScrollViewTest : public WidgetTests::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        list = ScrollView::Create(Scene(), "List", {600, 800});
        content = list->Content();
        content->SetSize({600, 2000});
        list->onValueChanged.AddListener([this](Vec2 n) { changes.push_back(n.y); });
        Step();
    }
    float Y() const { return content->anchoredPosition.y; }
    // Finger drag from `from` by `by`, in `frames` equal moves, then release where it stopped.
    void Drag(Vec2 from, Vec2 by, int frames) {
        Down(from);
        for (int i = 1; i <= frames; ++i) Move(from + by * (static_cast<float>(i) / frames));
        Up(from + by);
    }

    ScrollView* list = nullptr;
    Node* content = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerThenCarriesOnAndSlowsDown) {
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.0f);  // starts at the top
    Down({0, -300});
    Move({0, -200});
    Move({0, -100});
    EXPECT_TRUE(list->IsDragging());
    EXPECT_NEAR(Y(), 200.0f, 1e-3f);                     // exactly under the finger from the press point
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);  // vertical only
    for (int i = 1; i <= 4; ++i) Move({0, -100.0f + 40.0f * i});
    Up({0, 60});
    float atRelease = Y();
    EXPECT_NEAR(atRelease, 360.0f, 1e-3f);
    EXPECT_GT(list->Velocity().y, 0.0f);

    // Inertia: keeps going up, each frame a little less.
    std::vector<float> steps;
    float last = atRelease;
    for (int i = 0; i < 20; ++i) {
        Step();
        steps.push_back(Y() - last);
        last = Y();
    }
    EXPECT_GT(Y(), atRelease + 50.0f);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-3f);
    StepSeconds(4.0f);
    EXPECT_EQ(list->Velocity(), (Vec2{0, 0}));
    float rest = Y();
    Step(5);
    EXPECT_FLOAT_EQ(Y(), rest);
    EXPECT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), list->VerticalNormalizedPosition(), 1e-5f);
}

TEST_F(ScrollViewTest, HeldStillBeforeReleaseDoesNotFling) {
    Down({0, -300});
    Move({0, -100});
    Step(30);  // finger rests
    Up({0, -100});
    float atRelease = Y();
    StepSeconds(1.0f);
    EXPECT_NEAR(Y(), atRelease, 0.5f);
}

TEST_F(ScrollViewTest, PulledPastAnEndItGivesLessAndSpringsBack) {
    struct Case {
        ScrollMovement movement;
        Vec2 pull;  // finger movement from the canvas centre
        float end;  // where content rests at that end
    };
    const Case cases[] = {
        {ScrollMovement::Elastic, {0, -300}, 0.0f},    // down past the top
        {ScrollMovement::Elastic, {0, 300}, 1200.0f},  // up past the bottom (starting there)
        {ScrollMovement::Clamped, {0, -300}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        list->movementType = c.movement;
        list->SetVerticalNormalizedPosition(c.pull.y > 0 ? 0.0f : 1.0f);
        Step();
        ASSERT_NEAR(Y(), c.end, 1e-3f);
        Down({0, 0});
        for (int i = 1; i <= 6; ++i) Move(c.pull * (i / 6.0f));
        float over = Y() - c.end;
        if (c.movement == ScrollMovement::Elastic) {
            EXPECT_GT(std::fabs(over), 20.0f);
            EXPECT_LT(std::fabs(over), 300.0f * 0.75f);  // resists
            EXPECT_EQ(over > 0, c.pull.y > 0);
        } else {
            EXPECT_NEAR(over, 0.0f, 1e-3f);
        }
        Up(c.pull);
        StepSeconds(1.0f);
        EXPECT_NEAR(Y(), c.end, 1e-3f);
        EXPECT_EQ(list->Velocity(), (Vec2{0, 0}));
    }
}

TEST_F(ScrollViewTest, ProgrammaticScrollLandsExactly) {
    list->ScrollTo(0.0f, 0.5f);
    Step(10);
    EXPECT_TRUE(list->IsAutoScrolling());
    float halfway = Y();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1200.0f);
    StepSeconds(0.5f);
    EXPECT_FALSE(list->IsAutoScrolling());
    EXPECT_NEAR(Y(), 1200.0f, 1e-3f);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.0f, 1e-5f);

    // A child brought to the middle, and one near the end only as far as the end allows.
    Node* middle = content->CreateChild("Middle");
    middle->SetAnchors({0.5f, 1}, {0.5f, 1});
    middle->anchoredPosition = {0, -1000};
    middle->sizeDelta = {600, 100};
    list->ScrollToChild(middle, 0.0f);
    EXPECT_NEAR(middle->CanvasPosition().y, 0.0f, 1e-3f);
    Node* last = content->CreateChild("Last");
    last->SetAnchors({0.5f, 1}, {0.5f, 1});
    last->anchoredPosition = {0, -1950};
    list->ScrollToChild(last, 0.3f);
    StepSeconds(0.4f);
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.0f, 1e-5f);

    // A finger on the list stops an eased scroll where it is.
    list->ScrollTo(1.0f, 1.0f);
    Step(5);
    Down({0, 0});
    Move({0, 100});
    EXPECT_FALSE(list->IsAutoScrolling());
    Up({0, 100});
}

TEST_F(ScrollViewTest, ClipsContentToTheViewForDrawingAndTouches) {
    Node* inside = Box("Inside", content, {0, -100}, {200, 100});
    inside->SetAnchors({0.5f, 1}, {0.5f, 1});
    Node* below = Box("Below", content, {0, -1500}, {200, 100});
    below->SetAnchors({0.5f, 1}, {0.5f, 1});
    Step();
    EXPECT_EQ(runtime->Events().RaycastTop(inside->CanvasPosition()), inside);
    // Below the view: its rectangle is there, but the touch lands on nothing of it.
    EXPECT_NE(runtime->Events().RaycastTop(below->CanvasPosition()), below);
    bool found = false;
    for (const DrawCommand& cmd : runtime->LastDrawList().commands) {
        if (cmd.nodeName != "Below") continue;
        found = true;
        ASSERT_TRUE(cmd.hasClip);
        EXPECT_EQ(cmd.clip, (Rect{-300, -400, 600, 800}));
    }
    EXPECT_TRUE(found);
}

TEST_F(ScrollViewTest, ShortContentRestsAtItsPivotEdge) {
    content->SetSize({600, 300});
    list->SetVerticalNormalizedPosition(0.0f);
    Step();
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);  // top-pivoted: stays at the top
    Drag({0, 0}, {0, 200}, 4);
    StepSeconds(1.0f);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
}

}  // namespace
