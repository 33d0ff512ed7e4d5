// The sponsor card through the real SDL renderer, headless, over the menu.
// VK_SCREENSHOT_DIR=folder keeps the frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/ads/AdSettings.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "ui/Palette.h"
#include "ui/ads/SponsorCardAdService.h"
#include "ui/ads/SponsorCardUI.h"

namespace {

using Core::Ui::SponsorCardAdService;
using Core::Ui::SponsorCardUI;
using Engine::Color;
using Engine::PixelBuffer;
using Engine::Vec2;

class SponsorCardRenderTest : public UiTests::UiFixture {
protected:
    void TearDown() override {
        service.reset();
        screen.Close();
        UiFixture::TearDown();
    }
    bool Open(std::string* error) { return screen.Open(*runtime, error); }
    static Color At(const PixelBuffer& pixels, Vec2 canvas) { return TestSupport::HeadlessScreen::At(pixels, canvas); }
    void Keep(const std::string& name) { ASSERT_TRUE(screen.Keep(name)); }
    // Frames with the service ticked; only the last one is drawn, software rendering is slow.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / Engine::Time::kFixedStep + 0.5f);
        screen.SetDrawing(false);
        for (int i = 0; i < frames; ++i) {
            if (i + 1 == frames) screen.SetDrawing(true);
            Step();
            service->Tick(Engine::Time::kFixedStep);
        }
    }
    static bool Near(Color a, Color b, float tolerance = 0.08f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }

    TestSupport::HeadlessScreen screen;
    std::unique_ptr<SponsorCardAdService> service = std::make_unique<SponsorCardAdService>(0.0f);
};

TEST_F(SponsorCardRenderTest, TheCardCoversTheScreenWithItsOwnLook) {
    std::string error;
    if (!Open(&error)) GTEST_SKIP() << "no headless SDL: " << error;
    runtime->SetRenderer(nullptr);
    BuildScreens(5);
    SettleScreens();
    screen.SetDrawing(true);
    Step();
    PixelBuffer before;
    ASSERT_TRUE(screen.ReadPixels(before));

    const std::string unit = Core::Ads::AdSettings::Current().rewardedAdUnitId;
    const auto& catalogue = SponsorCardUI::Catalogue();
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const auto& sponsor = catalogue[i];
        SCOPED_TRACE(sponsor.id);
        Engine::Random::Instance().QueueIntDraws({static_cast<int>(i)});
        service->LoadRewardedAd(unit);
        Run(1.1f);
        service->ShowRewardedAd(unit);
        ASSERT_NE(service->ActiveCard(), nullptr);
        Run(2.0f);
        Keep("sponsor_card_" + sponsor.id + ".png");
        PixelBuffer counting;
        ASSERT_TRUE(screen.ReadPixels(counting));

        // Outside the card the menu shows through darkened.
        const Vec2 corner{-500, 900};
        EXPECT_LT(At(counting, corner).r + At(counting, corner).g + At(counting, corner).b,
                  At(before, corner).r + At(before, corner).g + At(before, corner).b);
        // The white face below the picture, the sponsor's colour behind it, and a tag that stands out.
        EXPECT_TRUE(Near(At(counting, {-380, -300}), Palette::Panel)) << "face";
        EXPECT_TRUE(Near(At(counting, {-380, 250}), sponsor.accent)) << "hero";
        EXPECT_FALSE(Near(At(counting, {-160, 556}), sponsor.accent, 0.25f)) << "tag";

        if (i + 1 == catalogue.size()) {
            Run(3.5f);
            Keep("sponsor_card_earned.png");
        }
        service->ActiveCard()->Close();
        Step();
    }
}

}  // namespace
