// The theme-unlock celebration through the real SDL renderer, headless: the new theme's card over
// the white burst, and the new background behind once it has faded. VK_SCREENSHOT_DIR=folder
// keeps the frames.
#include <gtest/gtest.h>

#include "core/interfaces/IRewardCelebrationCallback.h"
#include "game/themes/ThemeManager.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "ui/themes/RewardCelebrationUi.h"

namespace {

class NoListener : public Core::Interfaces::IRewardCelebrationCallback {
public:
    void CelebrationStarted() override {}
    void CelebrationFinished() override {}
};

class ThemeCelebrationRenderTest : public UiTests::UiFixture {
protected:
    void TearDown() override {
        screen.Close();
        UiFixture::TearDown();
    }
    void StepUndrawn(float seconds) {
        screen.SetDrawing(false);
        StepSeconds(seconds);
        screen.SetDrawing(true);
        Step();
    }
    TestSupport::HeadlessScreen screen;
};

TEST_F(ThemeCelebrationRenderTest, TheCardShowsOverTheBurstAndTheNewThemeStaysBehind) {
    std::string error;
    if (!screen.Open(*runtime, &error)) GTEST_SKIP() << "no headless SDL: " << error;
    GameSystem::Themes::ThemeManager::Create(Scene());
    BuildScreens(8);
    SettleScreens();
    NoListener listener;
    ASSERT_NE(Core::Ui::RewardCelebrationUi::Open(&listener), nullptr);
    StepUndrawn(2.0f);
    Engine::PixelBuffer pixels;
    ASSERT_TRUE(screen.ReadPixels(pixels));
    ASSERT_TRUE(screen.Keep("theme_celebration.png"));
    // The white burst around the card, the card's white frame, the coral ribbon.
    const auto near = [](Engine::Color a, Engine::Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.2f;
    };
    EXPECT_TRUE(near(TestSupport::HeadlessScreen::At(pixels, {-480, -800}), Engine::Color::Hex(0xFFF8EC)));
    EXPECT_TRUE(near(TestSupport::HeadlessScreen::At(pixels, {-300, 600}), Engine::Color::Hex(0xFF5A5F)));
    StepUndrawn(3.0f);
    ASSERT_TRUE(screen.ReadPixels(pixels));
    ASSERT_TRUE(screen.Keep("theme_after_celebration.png"));
    // The night sky of the theme just earned, where the menu shows no button.
    const Engine::Color sky = TestSupport::HeadlessScreen::At(pixels, {-500, 700});
    EXPECT_LT(sky.r + sky.g + sky.b, 0.9f);
}

}  // namespace
