/*
 * Checks how a layer's "SafeArea" child is fitted to the safe rectangle of a device, how a notch
 * is simulated on the desktop, and how far the dark layer grows beyond the canvas. Tests that need
 * a certain device set it with Device() before the Step in which the components start. The screen
 * override and the simulated insets are static, so the fixture clears both after each test.
 * Expected anchors are fractions of a 1080 x 1920 screen, counted from its lower left corner.
 */
#include <gtest/gtest.h>

#include "device/SafeAreaHandler.h"
#include "engine/scene/Node.h"
#include "tests/support/RuntimeFixture.h"
#include "ui/dialogs/DarkLayerResizer.h"

namespace {

using TARVO::Utils::DeviceScreen;
using TARVO::Utils::SafeAreaHandler;
using TARVO::Utils::SafeAreaInsets;

class SafeAreaHandlerTest : public TestSupport::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The window is exactly the canvas's shape, so layer pixels and screen pixels agree.
        runtime->GetCamera().SetScreenSize({1080, 1920});
    }
    void TearDown() override {
        SafeAreaHandler::SetScreenOverride(std::nullopt);
        SafeAreaHandler::SetSimulatedInsets(std::nullopt);
        RuntimeFixture::TearDown();
    }
    // Describes a device of the same size as the fixture's window. The safe rectangle is in pixels
    // with y counted from the bottom, so a y of 60 leaves a 60-pixel bar below it.
    static void Device(Engine::Rect safe, float dpi, bool tablet = false) {
        DeviceScreen s;
        s.size = {1080, 1920};
        s.safeArea = safe;
        s.dpi = dpi;
        s.isTablet = tablet;
        SafeAreaHandler::SetScreenOverride(s);
    }
    Engine::Node* Layer(const char* name, bool withSafeArea) {
        Engine::Node* layer = Engine::Node::Create(name, Scene());
        layer->Stretch();
        // The child is made before the handler is added, so it is already there when the handler
        // starts.
        if (withSafeArea) Engine::Node::Create("SafeArea", layer)->Stretch();
        layer->AddComponent<SafeAreaHandler>();
        return layer;
    }
};

TEST_F(SafeAreaHandlerTest, FitsTheChildToTheSafeRectangleAboveTheBannerStrip) {
    struct Case {
        const char* name;
        Engine::Rect safe;
        float dpi;
        bool tablet;
        Engine::Vec2 min;
        Engine::Vec2 max;
    };
    // The lower anchor is the safe area's y plus the banner strip, and the strip is dp x dpi /
    // 160. For the notched phone that is 60 + 50 x 480 / 160 = 210 pixels. The upper anchor is 60
    // + 1764 = 1824, which leaves the 96 pixels of the notch free.
    const Case cases[] = {
        // No notch at 160 dpi: full width, 50 pixels free at the bottom.
        {"plain phone", {0, 0, 1080, 1920}, 160, false, {0, 50.0f / 1920}, {1, 1}},
        // A notch of 96 pixels and a home bar of 60 at 480 dpi: 150 pixels for the banner.
        {"notched phone", {0, 60, 1080, 1764}, 480, false, {0, 210.0f / 1920}, {1, 1824.0f / 1920}},
        // Tablets keep 90 dp; 200 dpi truncates 112.5 to 112.
        {"tablet", {0, 0, 1080, 1920}, 200, true, {0, 112.0f / 1920}, {1, 1}},
        // Rounded side cut-outs in landscape-ish safe areas narrow the width.
        {"side insets", {40, 0, 1000, 1920}, 160, false, {40.0f / 1080, 50.0f / 1920}, {1040.0f / 1080, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device(c.safe, c.dpi, c.tablet);
        Engine::Node* layer = Layer(c.name, true);
        Step();
        Engine::Node* area = layer->Find("SafeArea");
        EXPECT_NEAR(area->anchorMin.x, c.min.x, 1e-5);
        EXPECT_NEAR(area->anchorMin.y, c.min.y, 1e-5);
        EXPECT_NEAR(area->anchorMax.x, c.max.x, 1e-5);
        EXPECT_NEAR(area->anchorMax.y, c.max.y, 1e-5);
        // Destroyed at once so that the handlers of earlier cases do not pile up in the registry.
        runtime->DestroyImmediate(layer);
    }
}

TEST_F(SafeAreaHandlerTest, ALayerWithoutSafeAreaChildIsLeftAloneAndTheRegistryFollowsLifetimes) {
    Device({0, 0, 1080, 1920}, 160);
    Engine::Node* bare = Layer("Bare", false);
    Engine::Node* child = Engine::Node::Create("Content", bare);
    child->Stretch();
    Step();
    EXPECT_EQ(child->anchorMin, (Engine::Vec2{0, 0}));
    EXPECT_EQ(child->anchorMax, (Engine::Vec2{1, 1}));
    // The first handler has no safe area: its own size answers.
    EXPECT_EQ(SafeAreaHandler::GetSafeAreaSize(), (Engine::Vec2{1080, 1920}));

    Engine::Node* fitted = Layer("Fitted", true);
    Step();
    // The layer without a safe area is registered too, and as the first one it is the one
    // GetSafeAreaSize asks.
    EXPECT_EQ(SafeAreaHandler::Helpers().size(), 2u);
    runtime->DestroyImmediate(bare);
    EXPECT_EQ(SafeAreaHandler::Helpers().size(), 1u);
    // With the bare layer gone, the fitted one answers: 1920 less the 50-pixel strip at 160 dpi.
    EXPECT_NEAR(SafeAreaHandler::GetSafeAreaSize().y, 1870.0f, 1e-3);
    EXPECT_EQ(fitted->Find("SafeArea")->Size().x, 1080.0f);
}

TEST_F(SafeAreaHandlerTest, TheDesktopWindowIsTheSafeAreaUnlessANotchIsSimulated) {
    runtime->GetCamera().SetScreenSize({540, 960});
    SafeAreaHandler::SetSimulatedInsets(SafeAreaInsets{});
    DeviceScreen plain = SafeAreaHandler::CurrentScreen();
    EXPECT_EQ(plain.safeArea.w, 540.0f);
    EXPECT_EQ(plain.safeArea.h, 960.0f);

    SafeAreaHandler::SetSimulatedInsets(SafeAreaInsets{44, 34, 0, 0});
    DeviceScreen notched = SafeAreaHandler::CurrentScreen();
    // The insets start with top and bottom: 44 is cut from the top and 34 from the bottom, so the
    // area begins at 34 and is 960 - 78 = 882 high.
    EXPECT_EQ(notched.safeArea.y, 34.0f);
    EXPECT_EQ(notched.safeArea.h, 960.0f - 78.0f);

    EXPECT_EQ(SafeAreaHandler::ParseInsets("44,34"), (SafeAreaInsets{44, 34, 0, 0}));
    EXPECT_EQ(SafeAreaHandler::ParseInsets(" 10, 20 ,5,6"), (SafeAreaInsets{10, 20, 5, 6}));
    // Two or four numbers are accepted, and blanks around them are allowed. One or three numbers,
    // letters, a negative value or an empty place between commas give no insets at all.
    for (const char* bad : {"", "44", "1,2,3", "a,b", "-4,2", "4,,2"})
        EXPECT_FALSE(SafeAreaHandler::ParseInsets(bad)) << bad;
}

TEST_F(SafeAreaHandlerTest, TheDarkLayerReachesOverTheNotchAndTheBottomStrip) {
    // Camera 1080 x 1920 window: one canvas unit per pixel.
    Device({0, 60, 1080, 1764}, 240);
    Engine::Node* dark = Engine::Node::Create("DarkLayer", Scene());
    dark->Stretch();
    dark->AddComponent<Core::Ui::DarkLayerResizer>();
    Step();
    Engine::Rect r = dark->LocalRect();
    // Up by 1920 - 1764 + 50 = 206, down by 240 / 160 x 80 = 120.
    EXPECT_NEAR(r.h, 1920.0f + 206.0f + 120.0f, 1e-3);
    // The layer grows more at the top than at the bottom, so its centre moves up by half the
    // difference: (206 - 120) / 2 = 43.
    EXPECT_NEAR(dark->LocalPosition().y, (206.0f - 120.0f) * 0.5f, 1e-3);
    // The downward growth is dpi / 160 x 80, here 96 / 160 x 80 = 48.
    EXPECT_EQ(Core::Ui::DarkLayerResizer::BottomGrowthPixels(96.0f), 48);
}

}  // namespace
