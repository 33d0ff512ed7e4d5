// The first window's size on screens of several sizes, and when a remembered window is reused.
#include <gtest/gtest.h>

#include "engine/core/WindowFit.h"

namespace {

using Engine::WindowRect;

TEST(WindowFitTest, LargestPortraitWindowThatFitsTheUsableAreaAtMostTheDefault) {
    struct Case {
        const char* screen;
        WindowRect usable;
        WindowRect expected;
    };
    const Case cases[] = {
        // A 1366x768 laptop with a 28-point panel: 700 high leaves room for the title bar.
        {"laptop", {0, 28, 1366, 740}, {486, 68, 393, 700}},
        // Full HD: the default fits as it is, centred.
        {"full hd", {0, 0, 1920, 1050}, {690, 65, 540, 960}},
        // A second screen to the right, in landscape.
        {"second screen", {1920, 0, 1280, 800}, {2346, 40, 427, 760}},
        // Narrow and tall: the width decides.
        {"narrow", {0, 0, 300, 2000}, {0, 753, 300, 533}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowRect fit = Engine::FitWindowToArea(c.usable, 540, 960);
        EXPECT_EQ(fit, c.expected) << fit.x << "," << fit.y << " " << fit.width << "x" << fit.height;
        EXPECT_LE(fit.width, 540);
        // The window's shape stays the game's, within a point of rounding.
        EXPECT_NEAR(static_cast<double>(fit.width) / fit.height, 540.0 / 960.0, 0.003);
    }
}

TEST(WindowFitTest, ARememberedWindowIsReusedOnlyWhileItStillLiesOnTheScreen) {
    const WindowRect screen{0, 0, 1366, 740};
    EXPECT_TRUE(Engine::WindowMostlyInside({100, 20, 393, 700}, screen));
    // Slightly off the edge is fine; mostly off, or larger than the screen now, is not.
    EXPECT_TRUE(Engine::WindowMostlyInside({1366 - 350, 20, 393, 700}, screen));
    EXPECT_FALSE(Engine::WindowMostlyInside({1300, 20, 393, 700}, screen));
    EXPECT_FALSE(Engine::WindowMostlyInside({2000, 20, 393, 700}, screen));
    EXPECT_FALSE(Engine::WindowMostlyInside({0, 0, 540, 960}, screen));
    EXPECT_FALSE(Engine::WindowMostlyInside({0, 0, 0, 0}, screen));
}

}  // namespace
