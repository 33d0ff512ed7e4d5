/*
 * Checks how sliders turn presses, drags and set calls into values, and how a switch turns taps
 * into an on state and a knob slide. Both count change notices, because a silent set must move the
 * visuals without sending one. Each slider test builds its own slider, while the toggle tests
 * share one from the fixture. A frame is drawn before the first touch so that there are areas to
 * hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Slider.h"
#include "engine/scene/Toggle.h"
#include "tests/engine/widgets/WidgetFixture.h"

using namespace Engine;

namespace {

class SliderTest : public WidgetTests::WidgetFixture {};

// The built slider is 600 x 40; its handle slides over the middle 560 (a radius in from each end).
TEST_F(SliderTest, PressOnTheBarSetsTheValueAndDraggingFollows) {
    struct Case {
        SliderDirection direction;
        bool wholeNumbers;
        float at;        // press point along the slide area, 0..1 from its left or bottom
        float expected;  // value in 0..10
    };
    // On a 0..10 range, 0.34 along gives 3.4, or 3 in whole numbers. Right to left counts from the
    // other end: (1 - 0.3) * 10 = 7.
    const Case cases[] = {
        {SliderDirection::LeftToRight, true, 0.3f, 3.0f},
        {SliderDirection::LeftToRight, true, 0.34f, 3.0f},
        {SliderDirection::LeftToRight, false, 0.34f, 3.4f},
        {SliderDirection::RightToLeft, true, 0.3f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Slider* slider = Slider::Create(Scene(), "Slider", {600, 40});
        slider->direction = c.direction;
        slider->SetRange(0, 10);
        slider->SetWholeNumbers(c.wholeNumbers);
        std::vector<float> seen;
        slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
        Step();

        Vec2 point{-280.0f + 560.0f * c.at, 0.0f};
        Down(point);
        EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
        ASSERT_EQ(seen.size(), 1u);
        // The handle sits at the value (whole numbers snap it to the nearest step).
        bool reversed = c.direction == SliderDirection::RightToLeft;
        // Turns the value back into a place on the bar. A press at 0.34 is x = -89.6, but the
        // whole value 3 puts the handle at -280 + 168 = -112.
        float along = reversed ? 1.0f - c.expected / 10.0f : c.expected / 10.0f;
        EXPECT_NEAR(slider->handleRect->CanvasPosition().x, -280.0f + 560.0f * along, 1e-2f);

        // Dragging past the end pins the value at that end, with one notice per change.
        Move({400, 0});
        Up({400, 0});
        // x = 400 lies beyond the slide area's right end at 280, which is the low end when
        // reversed. The release at the same point adds no third notice.
        float end = reversed ? 0.0f : 10.0f;
        EXPECT_FLOAT_EQ(slider->Value(), end);
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_FLOAT_EQ(seen.back(), end);
        // The listener refers to this pass's `seen`, and the next slider takes the same spot, so
        // this one has to go first.
        slider->GetNode()->Destroy();
        Step();
    }
}

TEST_F(SliderTest, ValuesAreClampedAndSilentSetsStaySilent) {
    Slider* slider = Slider::Create(Scene(), "Slider", {600, 40});
    slider->SetRange(0, 50);
    int notices = 0;
    slider->onValueChanged.AddListener([&](float) { ++notices; });
    // 80 is clamped to 50, and this is the one call here that notifies.
    slider->SetValue(80);
    EXPECT_FLOAT_EQ(slider->Value(), 50);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1.0f);
    slider->SetValue(50);  // no change, no notice
    slider->SetValueWithoutNotify(25);
    // The fill still follows a silent set: 25 of 50 is 0.5.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    EXPECT_EQ(notices, 1);

    slider->interactable = false;
    Step();
    // The left end would mean 0, so a value still at 25 shows the press was ignored.
    Tap({-280, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 25);
}

class ToggleTest : public WidgetTests::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        toggle = Toggle::CreateSwitch(Scene(), "Switch");
        toggle->onValueChanged.AddListener([this](bool on) { notices.push_back(on); });
        Step();
    }
    // Only for a switch at rest: knob and colour must equal their end values exactly, which a
    // slide still under way would not.
    void ExpectShows(bool on) {
        EXPECT_FALSE(toggle->IsAnimating());
        EXPECT_EQ(toggle->knob->anchoredPosition, on ? toggle->knobOnPosition : toggle->knobOffPosition);
        EXPECT_EQ(toggle->track->color, on ? toggle->trackOnColor : toggle->trackOffColor);
    }
    Toggle* toggle = nullptr;
    std::vector<bool> notices;
};

TEST_F(ToggleTest, TapSlidesTheKnobAndNotifiesOnce) {
    ExpectShows(false);
    Tap({0, 0});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(notices, (std::vector<bool>{true}));
    // Three frames in, the knob is strictly between its ends, although the state and the notice
    // changed with the tap.
    Step(3);
    EXPECT_TRUE(toggle->IsAnimating());
    float x = toggle->knob->anchoredPosition.x;
    EXPECT_GT(x, toggle->knobOffPosition.x);
    EXPECT_LT(x, toggle->knobOnPosition.x);
    StepSeconds(0.5f);
    ExpectShows(true);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ToggleTest, FlipBackMidSlideEndsOffAndSilentSetSnaps) {
    Tap({0, 0});
    // Short enough that the second tap catches the knob on its way.
    Step(2);
    Tap({0, 0});
    StepSeconds(0.5f);
    ExpectShows(false);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));

    toggle->SetIsOnWithoutNotify(true);
    // No frame runs in between, so the silent set must place knob and colour at once.
    ExpectShows(true);
    EXPECT_EQ(notices.size(), 2u);

    toggle->interactable = false;
    Step();
    Tap({0, 0});
    EXPECT_FALSE(toggle->Click());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(notices.size(), 2u);
}

}  // namespace
