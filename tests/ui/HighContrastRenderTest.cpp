// The game screen with high contrast on and off, through the real SDL renderer, headless: the
// empty word slots and the topic title measured against what is drawn behind them (the
// relative-luminance contrast ratio of the web accessibility guidelines). VK_SCREENSHOT_DIR=folder
// keeps the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/data/Constants.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "game/slots/LetterSlotUI.h"
#include "game/themes/ThemeManager.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameBoardSetup.h"
#include "ui/GameContentUI.h"
#include "ui/dialogs/ReadabilitySettings.h"

namespace {

using Engine::Color;
using Engine::PixelBuffer;
using Engine::Vec2;

float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float RelativeLuminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(Color a, Color b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Nothing but the backdrop is drawn this close to the screen's left edge at the slots' and the
// title's height.
constexpr float kEdgeX = -530.0f;

class HighContrastRenderTest : public UiTests::UiFixture {
protected:
    void TearDown() override {
        screen.Close();
        UiFixture::TearDown();
        Engine::Text::SetSizeScale(1.0f);
    }
    static Color At(const PixelBuffer& pixels, Vec2 canvas) { return TestSupport::HeadlessScreen::At(pixels, canvas); }
    void Measure(bool highContrast, const std::string& frame);
    TestSupport::HeadlessScreen screen;
};

// The slots' and the title's contrast on level 5's game screen, with high contrast on or off.
void HighContrastRenderTest::Measure(bool highContrast, const std::string& frame) {
    Engine::Preferences::Instance().SetInt(Core::Data::PrefKeys::HighContrast, highContrast ? 1 : 0);
    BuildScreens(5);
    GameSystem::Themes::ThemeManager::Create(Scene());
    Core::Ui::ReadabilitySettings::Install(Scene());
    GameBoardSetup::Create(screens);
    SettleScreens();
    PlayIntoGame();
    screen.SetDrawing(false);
    StepSeconds(2.5f);
    screen.SetDrawing(true);
    Step();
    PixelBuffer pixels;
    ASSERT_TRUE(screen.ReadPixels(pixels));
    ASSERT_TRUE(screen.Keep(frame));

    GameContentUI* content = GameContentUI::Instance();
    ASSERT_NE(content, nullptr);
    auto places = content->slotArea->GetComponentsInChildren<GameSystem::Slot::UI::LetterSlotUI>();
    ASSERT_FALSE(places.empty());
    float worstSlot = 100.0f;
    for (auto* place : places) {
        const Engine::Node* node = place->GetNode();
        const Vec2 centre = node->CanvasPosition();
        // The place's face, and the backdrop at the screen's edge on the same line.
        const Color face = At(pixels, centre);
        const Color behind = At(pixels, {kEdgeX, centre.y});
        worstSlot = std::min(worstSlot, Contrast(face, behind));
    }
    EXPECT_GE(worstSlot, 3.0f);

    // The title: its letters' strokes against the backdrop beside it.
    Engine::Node* title = content->topicText->GetNode();
    const Vec2 at = title->CanvasPosition();
    const Vec2 size = title->Size();
    const Color behind = At(pixels, {kEdgeX, at.y});
    float best = 1.0f;
    for (float dx = -0.5f; dx <= 0.5f; dx += 0.01f)
        for (float dy = -0.3f; dy <= 0.3f; dy += 0.05f)
            best = std::max(best, Contrast(At(pixels, at + Vec2{dx * size.x, dy * size.y}), behind));
    EXPECT_GE(best, 4.5f);
}

TEST_F(HighContrastRenderTest, WithHighContrastEmptySlotsAndTopicTitleStandOutFromWhatIsBehindThem) {
    std::string error;
    if (!screen.Open(*runtime, &error)) GTEST_SKIP() << "no headless SDL: " << error;
    Measure(true, "high-contrast-game.png");
}

// The normal look meets the same marks on this level's backdrop.
TEST_F(HighContrastRenderTest, WithoutHighContrastTheSameMarksHold) {
    std::string error;
    if (!screen.Open(*runtime, &error)) GTEST_SKIP() << "no headless SDL: " << error;
    Measure(false, "normal-contrast-game.png");
}

}  // namespace
