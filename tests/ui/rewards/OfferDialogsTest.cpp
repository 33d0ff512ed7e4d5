// The level reward's two offer looks and the chest: what a watched sponsor card changes, what a
// skipped or unwatched one leaves, and what each finally credits.
#include <gtest/gtest.h>

#include "core/data/Constants.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/rewards/RewardedVideoStub.h"
#include "ui/rewards/ChestDialog.h"
#include "ui/rewards/RewardDialogUI.h"
#include "ui/rewards/RewardDialogUiSegmentB.h"
#include "ui/rewards/RewardDialogUiSegmentC.h"

namespace {

using UiTests::RewardedVideoStub;

using Core::Enums::RewardSource;
using Core::Enums::RewardType;
using namespace Core::Ui;

// Plays the offer dialogs by calling their button handlers and rewarded video notices directly,
// with a stub standing in for the video service. A paid video is a Finished notice, mostly
// followed by Closed; an unpaid one is Closed alone. Each test opens a dialog through the dialog
// controller, fetches it with Current, moves the clock and compares the player's balances with
// those read beforehand. The reward-claimed events are counted next to the balances, so a second
// payout shows in either.
class OfferDialogsTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        BuildScreens(5);
        SettleScreens();
        // The video is available unless a test calls SetReady(false), which it does before opening
        // the dialog.
        video.Create(Scene(), true);
        hub->NotifyOnRewardClaimedObservers.Subscribe(
            this, [this] { ++claimedEvents; }, 40);
    }
    void TearDown() override { UiFixture::TearDown(); }
    template <class T>
    T* Current() {
        // A dialog may need some frames to appear, so this waits up to ten. It stops at whatever
        // dialog is current, so an earlier one has to be gone first. The result is null when no
        // dialog came or when it has no T, and callers assert on it before use.
        for (int i = 0; i < 10 && !dialogs->CurrentDialog(); ++i) Step();
        Engine::Node* dialog = dialogs->CurrentDialog();
        return dialog ? dialog->GetComponent<T>() : nullptr;
    }
    static bool Shown(Engine::Button* b) { return b->GetNode()->ActiveSelf(); }

    RewardedVideoStub video;
    int claimedEvents = 0;
};

TEST_F(OfferDialogsTest, TheSegmentBOfferCountsUpToTheDoubleAndCreditsIt) {
    dialogs->OpenRewardDialogSegmentB({{RewardType::Coin, 25}}, RewardSource::LevelProgressionReward);
    auto* b = Current<RewardDialogUiSegmentB>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(Shown(b->x2Button));
    EXPECT_TRUE(Shown(b->continueButton));
    EXPECT_FALSE(Shown(b->getRewardButton));
    EXPECT_EQ(b->coinText->text, "25");
    EXPECT_EQ(audio->PlayCount("RewardIntro"), 1);

    b->X2ButtonTapped();
    EXPECT_FALSE(Shown(b->x2Button));
    b->RewardedVideoFinished(RewardSource::LevelProgressionReward);
    b->RewardedVideoClosed(RewardSource::LevelProgressionReward);
    // The amount to be paid is 50 at once; only the text takes its time. It is between 25 and 50
    // after 0.5 s and reads 50 after 1.1 s.
    EXPECT_EQ(b->CoinCount(), 50);
    EXPECT_EQ(audio->PlayCount("RewardX2Counter"), 1);
    StepSeconds(0.5f);
    const int midway = std::stoi(b->coinText->text);
    EXPECT_GT(midway, 25);
    EXPECT_LT(midway, 50);
    EXPECT_FALSE(Shown(b->getRewardButton)) << "the button waits for the count";
    StepSeconds(0.6f);
    EXPECT_EQ(b->coinText->text, "50");
    ASSERT_TRUE(Shown(b->getRewardButton));

    const int coins = data->GetCoins();
    b->GetRewardButton();
    // Both ways out are tapped in a row. Only the first may pay: a balance of 75 more, or two
    // claimed events, would mean that the continue button paid its 25 as well.
    b->ContinueButtonTapped();
    EXPECT_EQ(data->GetCoins(), coins + 50);
    EXPECT_EQ(claimedEvents, 1);
    StepSeconds(1.0f);
    EXPECT_EQ(audio->PlayCount("BonusCoinPot1"), 1) << "when the coins land";
}

TEST_F(OfferDialogsTest, WithoutASponsorCardBothLooksOfferOnlyTheCoins) {
    video.SetReady(false);
    dialogs->OpenRewardDialogSegmentB({{RewardType::Coin, 25}}, RewardSource::LevelProgressionReward);
    auto* b = Current<RewardDialogUiSegmentB>();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(Shown(b->x2Button));
    EXPECT_TRUE(Shown(b->getRewardButton));
    const int coins = data->GetCoins();
    b->GetRewardButton();
    EXPECT_EQ(data->GetCoins(), coins + 25);
    // Lets the first dialog leave, otherwise Current would stop at it and find no segment C
    // component.
    StepSeconds(1.0f);

    dialogs->OpenRewardDialogSegmentC({{RewardType::Coin, 25}}, RewardSource::LevelProgressionReward);
    auto* c = Current<RewardDialogUiSegmentC>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->secondPile->ActiveSelf());
    EXPECT_FALSE(c->marks->ActiveSelf());
    // With the second pile hidden, the first one stands in the middle, at x 0.
    EXPECT_EQ(c->firstPile->anchoredPosition, (Engine::Vec2{0, 60}));
    EXPECT_TRUE(Shown(c->getRewardButton));
    c->GetRewardButton();
    // The balance was read before the first dialog's claim, so this is 25 from each look.
    EXPECT_EQ(data->GetCoins(), coins + 50);
}

TEST_F(OfferDialogsTest, TheSegmentCVideoBringsTheBigPileToTheMiddle) {
    dialogs->OpenRewardDialogSegmentC({{RewardType::Coin, 25}}, RewardSource::LevelProgressionReward);
    auto* c = Current<RewardDialogUiSegmentC>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->lowText->text, "25");
    EXPECT_EQ(c->highText->text, "50");
    c->X2ButtonTapped();
    // The plain reward can be claimed even before the video has paid, unlike in segment B, where
    // the button waits for the count.
    EXPECT_TRUE(Shown(c->getRewardButton));
    // Finished alone is enough to bring the double here; no Closed notice follows.
    c->RewardedVideoFinished(RewardSource::LevelProgressionReward);
    StepSeconds(0.6f);
    EXPECT_NEAR(c->secondPile->anchoredPosition.x, 0.0f, 1.0f);
    EXPECT_TRUE(Shown(c->getRewardButton));
    const int coins = data->GetCoins();
    c->GetRewardButton();
    EXPECT_EQ(data->GetCoins(), coins + 50);
    EXPECT_EQ(claimedEvents, 1);
}

TEST_F(OfferDialogsTest, ChestsGiveAHintThenCoinsAndASkipGivesNothing) {
    auto& prefs = Engine::Preferences::Instance();
    // The lambda returns a pointer, so it can only use EXPECT: a failing ASSERT returns without a
    // value. Each caller therefore asserts on the result again.
    auto openChest = [&] {
        dialogs->OpenChestDialog();
        ChestDialog* chest = Current<ChestDialog>();
        EXPECT_NE(chest, nullptr);
        return chest;
    };
    // Skipped: nothing granted, the count unchanged, the skip only after 4 s.
    ChestDialog* chest = openChest();
    ASSERT_NE(chest, nullptr);
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown(chest->claimChestButton));
    EXPECT_FALSE(Shown(chest->skipChestButton));
    // The skip button is still hidden at 0.2 s and has to be there at 4.2 s.
    StepSeconds(4.0f);
    ASSERT_TRUE(Shown(chest->skipChestButton));
    // Read once and used as the base for the whole test: the skip and the unpaid card add nothing,
    // the first paid chest adds a hint and the second adds coins.
    const int hints = data->GetHintCount(), coins = data->GetCoins();
    chest->SkipChestButtonTapped();
    StepSeconds(1.0f);
    EXPECT_EQ(data->GetHintCount(), hints);
    // A skipped chest does not count as collected, so the next one opened still gives the first
    // chest's reward.
    EXPECT_EQ(prefs.GetInt(Core::Data::PrefKeys::CollectedChestCount), 0);

    // A card closed without paying leaves the chest shut.
    chest = openChest();
    ASSERT_NE(chest, nullptr);
    chest->ClaimChestButtonTapped();
    chest->RewardedVideoClosed(RewardSource::ChestReward);
    // Completing without a paid video grants nothing and leaves the dialog usable: the same chest
    // is claimed again just below.
    chest->CompleteDialogueButton();
    EXPECT_EQ(data->GetHintCount(), hints);
    // Watched: the first chest is one hint.
    chest->ClaimChestButtonTapped();
    chest->RewardedVideoFinished(RewardSource::ChestReward);
    chest->RewardedVideoClosed(RewardSource::ChestReward);
    StepSeconds(0.3f);
    // After 0.3 s the opening animation may be running or already over, so both states pass.
    EXPECT_TRUE(chest->chestAnimator->IsInState("Open") || chest->chestAnimator->IsInState("Opened"));
    ASSERT_TRUE(Shown(chest->completeDialogueButton));
    chest->CompleteDialogueButton();
    EXPECT_EQ(data->GetHintCount(), hints + 1);
    EXPECT_EQ(data->GetCoins(), coins);
    StepSeconds(1.0f);

    // The second one is 75 coins.
    chest = openChest();
    ASSERT_NE(chest, nullptr);
    chest->ClaimChestButtonTapped();
    // The text names the reward as soon as the chest is claimed, before the video has paid for it.
    EXPECT_EQ(chest->rewardCountText->text, "x75");
    chest->RewardedVideoFinished(RewardSource::ChestReward);
    chest->RewardedVideoClosed(RewardSource::ChestReward);
    StepSeconds(0.3f);
    chest->CompleteDialogueButton();
    EXPECT_EQ(data->GetCoins(), coins + Core::Data::Constants::ChestGoldRewardCount);
    // Two chests were paid for; neither the skip nor the card closed without paying has raised the
    // count.
    EXPECT_EQ(prefs.GetInt(Core::Data::PrefKeys::CollectedChestCount), 2);
}

}  // namespace
