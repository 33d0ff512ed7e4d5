// The standard reward dialog: its boxes, titles and multipliers, the double-claim offer around the
// rewarded video, and what claiming grants.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "core/data/Constants.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Templates.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/rewards/RewardedVideoStub.h"
#include "ui/rewards/RewardDialogUI.h"

namespace {

using UiTests::RewardedVideoStub;

using Core::Data::RewardList;
using Core::Enums::RewardSource;
using Core::Enums::RewardType;
using Core::Ui::RewardDialogUI;
using Box = RewardDialogUI::Box;

// Opens the standard reward dialog through the dialog controller and follows it from its layout to
// the payout. Open returns the dialog once it is on screen; the tests then send it video notices
// and button taps and step the clock. The dialog acts on video notices in a later frame, so a step
// comes between a notice and its effect, while a claim grants within the call. Subscriptions made
// in SetUp record claimed events and theme changes. Tests with several cases claim each dialog and
// let it close before opening the next.
class RewardDialogTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        const std::string path = Core::Ui::DialogController::TemplatePath("RewardDialog");
        // Registers the template only when it is absent, as the registry may still have it from an
        // earlier test.
        if (!Engine::Templates::Has(path))
            Engine::Templates::Register(path, [](Engine::Node* p) { return RewardDialogUI::CreateTemplate(p); });
        BuildScreens(5);
        SettleScreens();
        video.Create(Scene(), true);
        hub->NotifyOnRewardClaimedObservers.Subscribe(
            this, [this] { ++claimedEvents; }, 40);
        // Keeps the arguments of each notice in order, so a test can check how many came as well
        // as what they said.
        hub->NotifyOnThemeChangedObservers.Subscribe(
            this, [this](int id, bool sound) { themeChanges.emplace_back(id, sound); }, 41);
    }
    void TearDown() override { UiFixture::TearDown(); }

    RewardDialogUI* Open(const RewardList& rewards, RewardSource source) {
        dialogs->OpenRewardDialog(rewards, source);
        // The controller may show the dialog some frames after the request, so up to ten are
        // stepped. The loop ends at once if another dialog is still up, and that one is returned;
        // a caller has to let the previous dialog close first.
        for (int i = 0; i < 10 && !dialogs->CurrentDialog(); ++i) Step();
        Engine::Node* dialog = dialogs->CurrentDialog();
        return dialog ? dialog->GetComponent<RewardDialogUI>() : nullptr;
    }
    // Writes both the test-user flag and the segment to the stored preferences. Call it before
    // Open, as the dialog's picture and multiplier are checked right after opening.
    void SetMultiplierSegment(int segment) {
        auto& prefs = Engine::Preferences::Instance();
        prefs.SetInt(Core::Data::PrefKeys::IsThisTestUser, 1);
        prefs.SetInt(Core::Data::PrefKeys::UserSegmentForRewardedAdCoinMultiplier, segment);
    }
    // A fraction of the parent's width: 0.5 is the middle, 0.32 and 0.68 are the places of the
    // claim and double buttons when both are shown.
    static float AnchorX(Engine::Node* node) { return node->anchorMin.x; }
    static Engine::Node* Double(RewardDialogUI* d) { return d->doubleClaimButton->GetNode(); }
    static Engine::Node* Claim(RewardDialogUI* d) { return d->claimButton->GetNode(); }

    RewardedVideoStub video;
    int claimedEvents = 0;
    std::vector<std::pair<int, bool>> themeChanges;
};

TEST_F(RewardDialogTest, ShownBoxesSpreadAcrossTheCardByTheirCount) {
    struct Case {
        RewardList rewards;
        std::vector<Box> boxes;
        std::vector<float> anchors;
    };
    // Two boxes stand at 0.35 and 0.65. Three and four are spaced evenly with a gap as wide at the
    // edges: n boxes stand at 1/(n+1), 2/(n+1) and so on, so four are at 0.2, 0.4, 0.6 and 0.8.
    const Case cases[] = {
        {{{RewardType::Coin, 50}}, {Box::Coin}, {0.5f}},
        {{{RewardType::Coin, 40}, {RewardType::Hint, 1}}, {Box::Coin, Box::Hint}, {0.35f, 0.65f}},
        {{{RewardType::Hint, 1}, {RewardType::Shuffle, 2}, {RewardType::Theme, 3}},
         {Box::Hint, Box::Shuffle, Box::Theme},
         {0.25f, 0.5f, 0.75f}},
        {{{RewardType::Coin, 10}, {RewardType::Shuffle, 1}, {RewardType::Reveal, 2}, {RewardType::Ticket, 5}},
         {Box::Coin, Box::Shuffle, Box::Reveal, Box::Ticket},
         {0.2f, 0.4f, 0.6f, 0.8f}},
        // Zero amounts are not rewards: their boxes stay out of the row.
        {{{RewardType::Coin, 0}, {RewardType::Hint, 2}}, {Box::Hint}, {0.5f}},
    };
    for (const Case& c : cases) {
        RewardDialogUI* dialog = Open(c.rewards, RewardSource::DeepLinkReward);
        ASSERT_NE(dialog, nullptr);
        // Stops the test on a mismatch, since the loop below pairs the boxes with the anchors by
        // index.
        ASSERT_EQ(dialog->ShownBoxes(), c.boxes);
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const Engine::Node* node = dialog->View(c.boxes[i]).node;
            EXPECT_TRUE(node->ActiveSelf());
            EXPECT_FLOAT_EQ(node->anchorMin.x, c.anchors[i]);
            EXPECT_FLOAT_EQ(node->anchorMin.y, RewardDialogUI::kBoxAnchorY);
        }
        // Goes through every kind, not just the expected ones, so a box that should be hidden but
        // is active is caught too.
        for (int kind = 0; kind < RewardDialogUI::kBoxKinds; ++kind) {
            const bool shown = std::find(c.boxes.begin(), c.boxes.end(), static_cast<Box>(kind)) != c.boxes.end();
            EXPECT_EQ(dialog->boxes[kind].node->ActiveSelf(), shown) << "box " << kind;
        }
        // Boxes left and right of each other never touch.
        for (size_t i = 1; i < c.boxes.size(); ++i) {
            const Engine::Node* a = dialog->View(c.boxes[i - 1]).node;
            const Engine::Node* b = dialog->View(c.boxes[i]).node;
            // Compares the right edge of one box with the left edge of the next, each taken as the
            // position plus or minus half the width.
            EXPECT_LT(a->CanvasPosition().x + a->Size().x * 0.5f, b->CanvasPosition().x - b->Size().x * 0.5f);
        }
        dialog->ClaimButtonTapped();
        // The claim closes the dialog within this time. Without the wait, Open would find the old
        // dialog still current and the next case would check the wrong one.
        StepSeconds(0.6f);
    }
}

TEST_F(RewardDialogTest, TitleAndMultiplierFollowTheSourceAndTheSegment) {
    struct Case {
        RewardSource source;
        int segment;  // rewarded-ad coin multiplier segment, 0 for none
        const char* title;
        int multiplier;
    };
    // For the dictionary and level rewards segment n gives n + 1, so segment 3 gives 4 and segment
    // 4 gives 5. With no segment, and for the other sources whatever the segment, the multiplier
    // is 2.
    const Case cases[] = {
        {RewardSource::AdCoinReward, 0, "Ödülün Burada!", 2},
        {RewardSource::DictionaryMasterReward, 0, "İyi Gidiyorsun!", 2},
        {RewardSource::DictionaryMasterReward, 3, "İyi Gidiyorsun!", 4},
        {RewardSource::LevelProgressionReward, 2, "İyi Gidiyorsun!", 3},
        {RewardSource::LevelProgressionReward, 4, "İyi Gidiyorsun!", 5},
        {RewardSource::LevelProgressionReward, 1, "İyi Gidiyorsun!", 2},
        // The segment only multiplies the dictionary and level rewards.
        {RewardSource::DailyPuzzleReward, 3, "Ödül Senin!", 2},
        {RewardSource::DeepLinkReward, 4, "İşte Hediyen!", 2},
        {RewardSource::NoTickets, 0, "Biletlerin Burada!", 2},
        {RewardSource::ChestReward, 0, "İyi gidiyorsun!", 2},
    };
    video.SetReady(true);
    for (const Case& c : cases) {
        // Set for every case, 0 included, since the preference would otherwise keep the segment of
        // the case before.
        SetMultiplierSegment(c.segment);
        RewardDialogUI* dialog = Open({{RewardType::Coin, 20}}, c.source);
        ASSERT_NE(dialog, nullptr);
        // An exact comparison: the chest's title differs from the dictionary and level one only in
        // its small g.
        EXPECT_EQ(dialog->title->text, c.title) << static_cast<int>(c.source);
        EXPECT_EQ(dialog->rewardedMultiplier, c.multiplier) << static_cast<int>(c.source);
        // The picture is chosen by number, so each multiplier used needs a sprite of that name, X2
        // to X5 here.
        EXPECT_EQ(dialog->multiplierPicture->GetSprite(), "Sprites/Rewards/X" + std::to_string(c.multiplier));
        dialog->ClaimButtonTapped();
        StepSeconds(0.6f);
    }
}

TEST_F(RewardDialogTest, DictionaryRewardInSegmentCGoesFrom25To100AfterTheVideo) {
    SetMultiplierSegment(3);
    // The test's figures rest on this constant: 25 times the multiplier 4 of segment 3 is 100. If
    // the reward changes, the test stops here rather than at a puzzling amount later.
    ASSERT_EQ(Core::Data::Constants::CoinRewardForDictionaryMaster(), 25);
    video.SetReady(true);
    RewardDialogUI* dialog = Open({{RewardType::Coin, 25}}, RewardSource::DictionaryMasterReward);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsOfferShown());
    EXPECT_EQ(dialog->multiplierPicture->GetSprite(), "Sprites/Rewards/X4");

    // The notices are acted on in the next frame, not inside the ads service's call.
    dialog->RewardedVideoFinished(RewardSource::DictionaryMasterReward);
    dialog->RewardedVideoClosed(RewardSource::DictionaryMasterReward);
    // Both notices are in, but no frame has run, so the amount is still the old one.
    EXPECT_EQ(dialog->Amount(RewardType::Coin), 25);
    Step();
    EXPECT_EQ(dialog->Amount(RewardType::Coin), 100);
    EXPECT_TRUE(dialog->isRewarded);
    // A paid video also stamps the time at which an interstitial was last shown; only the presence
    // of the value is checked.
    EXPECT_FALSE(Engine::Preferences::Instance().GetString("interstitialLastShownTimeSpan").empty());

    // The box pops and then shows the new amount with a burst of stars.
    const int pops = audio->PlayCount("FinishNextButton");
    EXPECT_EQ(pops, 1);
    // The amount and its label are separate. The amount is already 100, while the label still
    // reads 25 at 0.15 s with the box enlarged; by 0.55 s the label reads 100 and the box is back
    // to its own size.
    StepSeconds(0.15f);
    EXPECT_GT(dialog->View(Box::Coin).node->localScale.x, 1.1f);
    EXPECT_EQ(dialog->View(Box::Coin).amount->text, "25");
    StepSeconds(0.4f);
    EXPECT_EQ(dialog->View(Box::Coin).amount->text, "100");
    EXPECT_NEAR(dialog->View(Box::Coin).node->localScale.x, 1.0f, 1e-3f);
    EXPECT_GT(dialog->starBurst->ParticleCount(), 0u);

    // A second paid-out video doubles nothing more.
    dialog->RewardedVideoFinished(RewardSource::DictionaryMasterReward);
    // The frames matter: a notice is handled after the call, so an amount read at once would still
    // be 100 even if a second multiplication to 400 were on its way.
    StepSeconds(0.1f);
    EXPECT_EQ(dialog->Amount(RewardType::Coin), 100);

    const int before = data->GetCoins();
    dialog->ClaimButtonTapped();
    EXPECT_EQ(data->GetCoins(), before + 100);
}

TEST_F(RewardDialogTest, TheOfferNeedsCoinsAVideoAndASourceOtherThanTheFreeCoins) {
    struct Case {
        RewardList rewards;
        RewardSource source;
        bool ready;
        bool offered;
    };
    // The first row meets every condition. Each of the others lacks one: a source that may double,
    // a ready video, or coins among the rewards.
    const Case cases[] = {
        {{{RewardType::Coin, 50}}, RewardSource::DictionaryMasterReward, true, true},
        {{{RewardType::Coin, 50}}, RewardSource::AdCoinReward, true, false},
        {{{RewardType::Coin, 50}}, RewardSource::DictionaryMasterReward, false, false},
        {{{RewardType::Hint, 1}}, RewardSource::DeepLinkReward, true, false},
    };
    for (const Case& c : cases) {
        // Set before opening, because the offer is expected to be there or not as soon as the
        // dialog is up.
        video.SetReady(c.ready);
        RewardDialogUI* dialog = Open(c.rewards, c.source);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->IsOfferShown(), c.offered) << static_cast<int>(c.source);
        EXPECT_EQ(Double(dialog)->ActiveSelf(), c.offered);
        if (!c.offered) {
            // With no offer to give way to, the claim button is there from the start, in the
            // middle and fully opaque, without the delayed fade.
            EXPECT_TRUE(Claim(dialog)->ActiveSelf());
            EXPECT_FLOAT_EQ(AnchorX(Claim(dialog)), 0.5f);
            EXPECT_FLOAT_EQ(dialog->claimGroup->alpha, 1.0f);
        }
        // The footer's free-coins videos are not this dialog's business.
        dialog->RewardedVideoFinished(RewardSource::AdCoinReward);
        dialog->RewardedVideoClosed(RewardSource::AdCoinReward);
        StepSeconds(0.1f);
        // The hint-only row has no coins to compare. In the other rows the coins are the first
        // entry.
        if (c.rewards.front().first == RewardType::Coin) {
            EXPECT_EQ(dialog->Amount(RewardType::Coin), c.rewards.front().second);
        }
        EXPECT_EQ(dialog->IsOfferShown(), c.offered);
        dialog->ClaimButtonTapped();
        StepSeconds(0.6f);
    }
}

TEST_F(RewardDialogTest, TheDoubleButtonPulsesFirstAndTheClaimButtonComesInAtAbout3Seconds) {
    video.SetReady(true);
    RewardDialogUI* dialog = Open({{RewardType::Coin, 30}}, RewardSource::LevelProgressionReward);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsOfferShown());
    EXPECT_FLOAT_EQ(AnchorX(Double(dialog)), 0.5f);
    EXPECT_FALSE(Claim(dialog)->ActiveSelf());
    // While hidden, the claim button already stands at its final place to the left, so later it
    // only has to fade in.
    EXPECT_FLOAT_EQ(AnchorX(Claim(dialog)), 0.32f);

    // The smallest scale is recorded only once the button has grown past 1.09. Otherwise the scale
    // it starts with could be taken for the low point of the beat. It begins at 2, above any scale
    // expected here, so the first recorded value replaces it.
    float biggest = 0.0f, smallestAfterGrowth = 2.0f;
    // The cast drops any partial frame, so the loop ends at 2.58 s or a little before.
    const int beats = static_cast<int>(2.58f / Engine::Time::kFixedStep);
    for (int frame = 0; frame < beats; ++frame) {
        Step();
        const float s = Double(dialog)->localScale.x;
        biggest = std::max(biggest, s);
        if (biggest > 1.09f) smallestAfterGrowth = std::min(smallestAfterGrowth, s);
    }
    EXPECT_NEAR(biggest, 1.1f, 0.01f);
    EXPECT_NEAR(smallestAfterGrowth, 0.95f, 0.01f);
    // The beats are over, yet the double button still has the middle to itself.
    EXPECT_FLOAT_EQ(AnchorX(Double(dialog)), 0.5f);
    EXPECT_FALSE(Claim(dialog)->ActiveSelf());

    StepSeconds(0.46f);  // 3.04 s
    EXPECT_FALSE(Claim(dialog)->ActiveSelf());
    StepSeconds(0.3f);  // 3.34 s: settled beside the claim button, which is coming in
    EXPECT_NEAR(Double(dialog)->localScale.x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(AnchorX(Double(dialog)), 0.68f);
    EXPECT_TRUE(Claim(dialog)->ActiveSelf());
    // Wide limits, because only a fade under way is to be shown, not its exact value at 3.34 s.
    EXPECT_GT(dialog->claimGroup->alpha, 0.1f);
    EXPECT_LT(dialog->claimGroup->alpha, 0.9f);
    // At about 3.74 s the fade is complete, and the claim button has not moved from 0.32.
    StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(dialog->claimGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(AnchorX(Claim(dialog)), 0.32f);
}

TEST_F(RewardDialogTest, AVideoClosedWithoutPayingEndsTheOfferUnlessAnotherIsReady) {
    // The first round has another video waiting and keeps the offer; the second has none and loses
    // it.
    for (bool anotherReady : {true, false}) {
        // Each round needs a ready video at opening, or there would be no offer to end. The
        // previous round may have left the stub in either state.
        video.SetReady(true);
        RewardDialogUI* dialog = Open({{RewardType::Coin, 50}}, RewardSource::DictionaryMasterReward);
        ASSERT_NE(dialog, nullptr);
        StepSeconds(1.0f);
        // Availability changes between opening and closing, since the dialog asks again when the
        // video closes.
        video.SetReady(anotherReady);
        // No Finished notice came before, which is what makes this video unpaid.
        dialog->RewardedVideoClosed(RewardSource::DictionaryMasterReward);
        Step();
        EXPECT_EQ(dialog->IsOfferShown(), anotherReady);
        EXPECT_EQ(Double(dialog)->ActiveSelf(), anotherReady);
        EXPECT_EQ(dialog->Amount(RewardType::Coin), 50);
        // FinishNextButton is the sound of the box popping to a new amount, so it must stay silent
        // here.
        EXPECT_EQ(audio->PlayCount("FinishNextButton"), 0);
        if (!anotherReady) {
            // The claim button takes the middle: it fades in after 0.3 s while sliding over.
            EXPECT_TRUE(Claim(dialog)->ActiveSelf());
            // Still within the 0.3 s delay: the button is active but transparent. After another
            // 0.6 s it is opaque and in the middle.
            StepSeconds(0.25f);
            EXPECT_FLOAT_EQ(dialog->claimGroup->alpha, 0.0f);
            StepSeconds(0.6f);
            EXPECT_FLOAT_EQ(dialog->claimGroup->alpha, 1.0f);
            EXPECT_FLOAT_EQ(AnchorX(Claim(dialog)), 0.5f);
            // The offer's own schedule no longer applies.
            StepSeconds(3.0f);
            EXPECT_FALSE(Double(dialog)->ActiveSelf());
            EXPECT_FLOAT_EQ(AnchorX(Claim(dialog)), 0.5f);
        }
        dialog->ClaimButtonTapped();
        StepSeconds(0.6f);
    }
}

TEST_F(RewardDialogTest, TheDailyRewardDoublesOnlyItsCoins) {
    video.SetReady(true);
    RewardDialogUI* dialog = Open({{RewardType::Coin, 40}, {RewardType::Hint, 1}}, RewardSource::DailyPuzzleReward);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsOfferShown());
    EXPECT_EQ(dialog->rewardedMultiplier, 2);
    dialog->RewardedVideoFinished(RewardSource::DailyPuzzleReward);
    // Two frames let the notice be handled before the amounts are read: 40 coins become 80, the
    // single hint stays single.
    Step(2);
    EXPECT_EQ(dialog->Amount(RewardType::Coin), 80);
    EXPECT_EQ(dialog->Amount(RewardType::Hint), 1);

    const int coins = data->GetCoins(), hints = data->GetHintCount();
    // The claim pays the amounts the dialog now holds, so the doubled coins and the plain hint
    // arrive together.
    dialog->ClaimButtonTapped();
    EXPECT_EQ(data->GetCoins(), coins + 80);
    EXPECT_EQ(data->GetHintCount(), hints + 1);
}

// A promotional link of 2^30 coins, doubled by the video: the amount and the balance stop at the
// largest value instead of wrapping to nothing (or a signed overflow).
TEST_F(RewardDialogTest, AHugeDoubledRewardPaysTheMostThereIsInsteadOfNothing) {
    video.SetReady(true);
    // Doubled, this is 2147483648, one more than the largest 32-bit value, 2147483647, at which
    // the amount has to stop.
    RewardDialogUI* dialog = Open({{RewardType::Coin, 1073741824}}, RewardSource::DailyPuzzleReward);
    ASSERT_NE(dialog, nullptr);
    dialog->RewardedVideoFinished(RewardSource::DailyPuzzleReward);
    Step(2);
    EXPECT_EQ(dialog->Amount(RewardType::Coin), std::numeric_limits<int32_t>::max());
    dialog->ClaimButtonTapped();
    StepSeconds(3.0f);
    EXPECT_EQ(data->GetCoins(), std::numeric_limits<int32_t>::max());
}

TEST_F(RewardDialogTest, ClaimingGrantsEveryKindOnceRaisesRewardClaimedAndCloses) {
    // Has to be in the preferences before the claim, which is expected to pay the tickets with
    // this setting.
    Engine::Preferences::Instance().SetString(Core::Data::PrefKeys::TicketSystemExp, "B");
    RewardDialogUI* dialog =
        Open({{RewardType::Coin, 30}, {RewardType::Hint, 2}, {RewardType::Theme, 7}, {RewardType::Ticket, 3}},
             RewardSource::LevelProgressionReward);
    ASSERT_NE(dialog, nullptr);
    // The theme box names the theme from the catalogue.
    EXPECT_EQ(dialog->View(Box::Theme).amount->text, "Kum Tepeleri");
    EXPECT_EQ(audio->PlayCount("RewardDialog"), 1);

    // All balances are read before the claim, as it changes them within the call.
    const int coins = data->GetCoins(), hints = data->GetHintCount(), tickets = data->GetTickets();
    const int shuffles = data->GetShuffleCount(), reveals = data->GetRevealCount();
    const int clicks = audio->PlayCount("ButtonClick");
    dialog->ClaimButtonTapped();
    // The second tap comes in the same frame, before the dialog has had time to close. It must
    // grant nothing: the coins rise by 30 and not 60, and just one click is heard.
    dialog->ClaimButtonTapped();
    EXPECT_FALSE(dialog->claimButton->IsInteractable());
    EXPECT_EQ(data->GetCoins(), coins + 30);
    EXPECT_EQ(data->GetHintCount(), hints + 2);
    EXPECT_EQ(data->GetTickets(), tickets + 3);
    // Neither shuffles nor reveals are in the list, so their counts have to stay as they were.
    EXPECT_EQ(data->GetShuffleCount(), shuffles);
    EXPECT_EQ(data->GetRevealCount(), reveals);
    const auto& owned = data->GetAvailableThemeIds();
    EXPECT_NE(std::find(owned.begin(), owned.end(), 7), owned.end());
    // A theme is announced as well as added to the owned ones: exactly one notice, with the
    // theme's id and the sound flag set.
    EXPECT_EQ(themeChanges, (std::vector<std::pair<int, bool>>{{7, true}}));
    EXPECT_EQ(claimedEvents, 1);
    EXPECT_EQ(audio->PlayCount("ButtonClick"), clicks + 1);

    StepSeconds(0.6f);
    EXPECT_EQ(dialogs->CurrentDialog(), nullptr);
    EXPECT_FALSE(dialogs->IsDialogOpen());
}

TEST_F(RewardDialogTest, AnUnknownRewardTypeIsAnErrorThatKeepsWhatCameBefore) {
    // 42 stands for a type the dialog does not know. It is placed between two valid entries to
    // show that reading stops there: the coins before it are kept, the hint after it gets no box.
    RewardDialogUI* dialog = Open({{RewardType::Coin, 10}, {static_cast<RewardType>(42), 1}, {RewardType::Hint, 1}},
                                  RewardSource::DeepLinkReward);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->ReadRewards());
    // The dialog that met it still shows what came before it and can be claimed.
    EXPECT_EQ(dialog->ShownBoxes(), std::vector<Box>{Box::Coin});
    const int coins = data->GetCoins();
    // Although reading has failed, the claim still pays the 10 coins that were read.
    dialog->ClaimButtonTapped();
    EXPECT_EQ(data->GetCoins(), coins + 10);
}

}  // namespace

namespace {

// Closing the game never costs an unclaimed reward: the dialog on screen (its coins doubled by a
// video that has paid out) and the one still queued behind it are granted, each once.
TEST_F(RewardDialogTest, ClosingTheGameGrantsWhatIsOnScreenAndWhatIsStillQueued) {
    video.SetReady(true);
    // Taken before any dialog opens, so the totals below cover both of them.
    const int coins = data->GetCoins();
    const int hints = data->GetHintCount();
    RewardDialogUI* shown = Open({{RewardType::Coin, 30}}, RewardSource::DictionaryMasterReward);
    ASSERT_NE(shown, nullptr);
    // The first dialog is still on screen and unclaimed, so this one has to wait its turn; it is
    // never shown in this test.
    dialogs->OpenRewardDialog({{RewardType::Coin, 40}, {RewardType::Hint, 1}}, RewardSource::DailyPuzzleReward);
    Step();
    shown->RewardedVideoFinished(RewardSource::DictionaryMasterReward);  // handled next frame, or at the close
    runtime->ApplicationQuit();
    // The shown dialog pays 30 times its multiplier, the queued one its plain 40. With a
    // multiplier of 2 that is 60 + 40, so 100 coins more. The quit also has to take in the video
    // notice sent just before, as no frame has run since.
    EXPECT_EQ(data->GetCoins(), coins + 30 * shown->rewardedMultiplier + 40);
    EXPECT_EQ(data->GetHintCount(), hints + 1);
    EXPECT_TRUE(shown->IsClaimed());
    // Quitting again finds the shown dialog claimed and the queued reward granted, so the balance
    // stays the same.
    runtime->ApplicationQuit();
    EXPECT_EQ(data->GetCoins(), coins + 30 * shown->rewardedMultiplier + 40);
}

}  // namespace
