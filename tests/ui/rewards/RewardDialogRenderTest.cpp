// The reward dialog through the real SDL renderer, headless, with one, two and four boxes.
// VK_SCREENSHOT_DIR=folder keeps the frames.
#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/storage/Templates.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/rewards/RewardedVideoStub.h"
#include "ui/rewards/CoinIconUi.h"
#include "ui/rewards/CoinsReceivedAnimator.h"
#include "ui/rewards/RewardDialogUI.h"

namespace {

using UiTests::RewardedVideoStub;

using Core::Data::RewardList;
using Core::Enums::RewardSource;
using Core::Enums::RewardType;
using Core::Ui::RewardDialogUI;
using Engine::Color;
using Engine::PixelBuffer;
using Engine::Vec2;

// Draws the dialog into an offscreen picture and checks the colours at points taken from the
// nodes' canvas positions, so the checks follow the layout. Each test opens the screen, builds the
// game's screens, opens a dialog, runs the clock mostly undrawn and then reads the pixels of the
// last drawn frame. Where no headless screen can be opened, the tests skip instead of failing.
class RewardDialogRenderTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        const std::string path = Core::Ui::DialogController::TemplatePath("RewardDialog");
        // The registry is reached through static calls and can still hold the template from an
        // earlier test, so it is registered only when absent.
        if (!Engine::Templates::Has(path))
            Engine::Templates::Register(path, [](Engine::Node* p) { return RewardDialogUI::CreateTemplate(p); });
        video.Create(Scene(), true);
    }
    void TearDown() override {
        // The screen was opened on the fixture's runtime, so it is closed before the fixture is
        // torn down.
        screen.Close();
        UiFixture::TearDown();
    }
    bool Open(std::string* error) { return screen.Open(*runtime, error); }
    static Color At(const PixelBuffer& pixels, Vec2 canvas) { return TestSupport::HeadlessScreen::At(pixels, canvas); }
    // ASSERT returns from this helper only: a picture that cannot be kept marks the test as
    // failed, but the test goes on.
    void Keep(const std::string& name) { ASSERT_TRUE(screen.Keep(name)); }

    // Runs the frames without drawing them, then draws one: the picture is all that is looked at.
    void StepUndrawn(float seconds) {
        screen.SetDrawing(false);
        StepSeconds(seconds);
        screen.SetDrawing(true);
        // The drawn frame moves the clock as well, so the picture shows a moment one step later
        // than the seconds asked for.
        Step();
    }

    TestSupport::HeadlessScreen screen;
    RewardedVideoStub video;
};

TEST_F(RewardDialogRenderTest, BoxesAndButtonsShowInTheirColours) {
    std::string error;
    if (!Open(&error)) GTEST_SKIP() << "no headless SDL: " << error;
    BuildScreens(5);
    SettleScreens();

    struct Case {
        const char* file;
        RewardList rewards;
        RewardSource source;
    };
    const Case cases[] = {
        {"reward-dialog-1.png", {{RewardType::Coin, 50}}, RewardSource::DictionaryMasterReward},
        {"reward-dialog-2.png", {{RewardType::Coin, 40}, {RewardType::Hint, 1}}, RewardSource::DailyPuzzleReward},
        {"reward-dialog-4.png",
         {{RewardType::Coin, 120}, {RewardType::Shuffle, 2}, {RewardType::Reveal, 1}, {RewardType::Ticket, 5}},
         RewardSource::DeepLinkReward},
    };
    for (const Case& c : cases) {
        dialogs->OpenRewardDialog(c.rewards, c.source);
        // The claim button stays hidden for the first 3 s or so of an offer and then fades in. At
        // 3.8 s both buttons are fully there to be sampled.
        StepUndrawn(3.8f);
        auto* dialog = dialogs->CurrentDialog()->GetComponent<RewardDialogUI>();
        ASSERT_NE(dialog, nullptr);
        PixelBuffer pixels;
        ASSERT_TRUE(screen.ReadPixels(pixels));
        // The claim button is green, the double button gold; the coin box's pile is gold too.
        const Color claim = At(pixels, dialog->claimButton->GetNode()->CanvasPosition() + Vec2{-100, -52});
        // The channels are compared with margins instead of an exact colour, so a slightly
        // different shade still passes.
        EXPECT_GT(claim.g, claim.r + 0.2f) << c.file;
        const Color twice = At(pixels, dialog->doubleClaimButton->GetNode()->CanvasPosition() + Vec2{-21, -55});
        EXPECT_GT(twice.r, 0.9f) << c.file;
        EXPECT_GT(twice.g, 0.65f) << c.file;
        EXPECT_LT(twice.b, 0.45f) << c.file;
        Keep(c.file);
        dialog->ClaimButtonTapped();
        // Gives the claimed dialog time to close. The next round takes CurrentDialog without
        // waiting and would otherwise get the old one.
        StepUndrawn(0.8f);
    }
}

TEST_F(RewardDialogRenderTest, TheDoubledCoinsBurstAndFlyToTheHeaderOverEverything) {
    std::string error;
    if (!Open(&error)) GTEST_SKIP() << "no headless SDL: " << error;
    BuildScreens(5);
    SettleScreens();
    // The icons come from this animator; without it the header credits the coins with nothing in
    // the air, and the last part of the test would find no icon.
    Core::Ui::CoinsReceivedAnimator::Create(header->GetNode(), header);
    dialogs->OpenRewardDialog({{RewardType::Coin, 50}}, RewardSource::LevelProgressionReward);
    StepUndrawn(1.0f);
    auto* dialog = dialogs->CurrentDialog()->GetComponent<RewardDialogUI>();
    ASSERT_NE(dialog, nullptr);
    dialog->RewardedVideoFinished(RewardSource::LevelProgressionReward);
    dialog->RewardedVideoClosed(RewardSource::LevelProgressionReward);
    StepUndrawn(0.5f);
    Keep("reward-dialog-pop.png");

    StepUndrawn(0.8f);
    dialog->ClaimButtonTapped();
    // A moment at which coins are still on their way: too long a wait here would leave no icon to
    // sample.
    StepUndrawn(0.43f);
    // The coins in the air are drawn over the dialog: gold where they are.
    auto icons = Scene()->GetComponentsInChildren<Core::Ui::CoinIconUi>();
    // Has to stop the test when it fails, because back() on an empty vector is undefined.
    ASSERT_FALSE(icons.empty());
    PixelBuffer pixels;
    ASSERT_TRUE(screen.ReadPixels(pixels));
    // Sampled at the coin's own place, wherever it has got to. Were the dialog drawn over it, this
    // point would show the dialog's colour.
    const Color coin = At(pixels, icons.back()->GetNode()->CanvasPosition() + Vec2{0, -10});
    EXPECT_GT(coin.r, 0.85f);
    EXPECT_GT(coin.g, 0.6f);
    EXPECT_LT(coin.b, 0.5f);
    Keep("reward-coins-flying.png");
}

}  // namespace
