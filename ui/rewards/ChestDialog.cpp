/*
 * Runs the chest offer from the closed chest to the granted reward. A tap on the video button
 * fixes the reward and starts the video; the finished notice marks it as watched, and the closed
 * notice then either opens the chest or brings the skip button back after a wait. The reward is
 * granted when the player takes it, or through GrantUnclaimed if the dialog goes away first. The
 * watched and closed flags tie these paths together: a grant needs watched, and whichever path
 * sets closed first shuts out the others.
 */
#include "ui/rewards/ChestDialog.h"

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/Constants.h"
#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Tween.h"
#include "ui/FinishCanvasManager.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/rewards/OfferDialogKit.h"

using namespace Engine;
using Core::Enums::RewardSource;
using Core::Enums::RewardType;

namespace Core::Ui {

namespace {
constexpr const char* kCoinPicture = "Sprites/Ui/Coin";
constexpr const char* kHintPicture = "Sprites/Footer/Bulb";

// Closed: a slow wobble that says "open me". Opened: the lid flies, the open chest pops and the
// reward rises out of it with the light.
void AddChestAnimation(Animator* animator) {
    // The last two keys both hold 0 degrees, from 0.6 to 1.6, which leaves a second of rest after
    // each wobble. The clips address nodes by name, so these names must match the children that
    // CreateTemplate gives the chest.
    AnimationClip idle;
    idle.Rotation("Closed", {{0.0f, 0.0f}, {0.15f, -5.0f}, {0.3f, 5.0f}, {0.45f, -3.0f}, {0.6f, 0.0f}, {1.6f, 0.0f}},
                  Ease::InOutSine);
    // The lid starts to fade at 0.3, halfway through its flight, and is switched off at 0.6, when
    // its movement, turn and fade have all ended.
    AnimationClip open;
    open.Active("Closed", {{0.0f, false}})
        .Active("Open", {{0.0f, true}})
        .Scale("Open", {{0.0f, {0.8f, 0.8f}}, {0.18f, {1.12f, 1.12f}}, {0.35f, {1.0f, 1.0f}}}, Ease::OutQuad)
        .Active("Lid", {{0.0f, true}, {0.6f, false}})
        .Position("Lid", {{0.0f, {0, 60}}, {0.6f, {120, 420}}}, Ease::OutQuad)
        .Rotation("Lid", {{0.0f, 0.0f}, {0.6f, -160.0f}})
        .Alpha("Lid", {{0.3f, 1.0f}, {0.6f, 0.0f}})
        .Active("Reward", {{0.0f, true}})
        .Position("Reward", {{0.0f, {0, 20}}, {0.5f, {0, 280}}}, Ease::OutBack)
        .Scale("Reward", {{0.0f, {0.2f, 0.2f}}, {0.5f, {1.0f, 1.0f}}}, Ease::OutBack);
    // Starts from the pose in which the opening clip ends, with the reward at {0, 280} and scale
    // 1, so the change of state shows no jump; from there the reward gently swells to 1.06 and
    // back.
    AnimationClip shown;
    shown.Active("Closed", {{0.0f, false}})
        .Active("Open", {{0.0f, true}})
        .Active("Reward", {{0.0f, true}})
        .Position("Reward", {{0.0f, {0, 280}}})
        .Scale("Reward", {{0.0f, {1.0f, 1.0f}}, {0.8f, {1.06f, 1.06f}}, {1.6f, {1.0f, 1.0f}}}, Ease::InOutSine);
    // The trigger starts the opening from whatever state the animator is in; the step on to Opened
    // names no trigger of its own.
    animator->AddState("Idle", idle, true)
        .AddState("Open", open)
        .AddState("Opened", shown, true)
        .AddAnyStateTransition("Open", ChestDialog::ChestOpenTriggerString)
        .AddTransition("Open", "Opened");
}
}  // namespace

// The count is the number of chests already granted: 0 gives a hint, 1 coins, 2 a hint again.
RewardType ChestDialog::ChestRewardFor(int collectedChestCount) {
    return collectedChestCount % 2 != 0 ? RewardType::Coin : RewardType::Hint;
}

int ChestDialog::CollectedChestCount() {
    return Preferences::Instance().GetInt(Data::PrefKeys::CollectedChestCount);
}

Node* ChestDialog::CreateTemplate(Node* parent) {
    OfferDialogKit::Frame f = OfferDialogKit::MakeFrame(
        parent, "ChestDialog", Localization::StringService::Get(Enums::StringKeys::REWARDED_BUTON_ODUL));
    auto* view = f.root->AddComponent<ChestDialog>();
    view->fader = f.fader;
    view->lightEffect = OfferDialogKit::MakeLight(f.stage, {0, 80}, 780);

    Node* chest = UiKit::MakeNode(f.stage, "Chest", {0, -100}, {380, 348});
    view->chestAnimator = chest->AddComponent<Animator>();
    Image* closed = UiKit::MakeSprite(chest, "Closed", "Sprites/ProgressMap/ChestClosed", {0, 0}, {380, 348});
    Image* open = UiKit::MakeSprite(chest, "Open", "Sprites/ProgressMap/ChestOpen", {0, 0}, {380, 348});
    Image* lid = UiKit::MakeSprite(chest, "Lid", "Sprites/ProgressMap/ChestLid", {0, 60}, {380, 190});
    // The open chest, the lid and the reward stay hidden until the opening clip activates them.
    // The hint picture and "x1" set below are placeholders, since ClaimChestButtonTapped fills in
    // the real reward before the chest can open.
    open->GetNode()->SetActive(false);
    lid->GetNode()->SetActive(false);
    view->closedChest = closed->GetNode();
    view->openChest = open->GetNode();
    Node* rewardNode = UiKit::MakeNode(chest, "Reward", {0, 250}, {200, 200});
    view->rewardPicture = UiKit::MakeSprite(rewardNode, "RewardPicture", kHintPicture, {0, 0}, {170, 170});
    view->rewardCountText = UiKit::MakeLabel(rewardNode, "RewardCount", "x1", 70, Palette::Sun);
    view->rewardCountText->GetNode()->anchoredPosition = {120, -70};
    view->rewardCountText->GetNode()->sizeDelta = {180, 90};
    rewardNode->SetActive(false);
    AddChestAnimation(view->chestAnimator);

    Ref<ChestDialog> ref(view);
    auto watch = OfferDialogKit::MakeVideoButton(f.panel, "ClaimChestButton", "", {0, -375});
    view->claimChestButton = watch.button;
    watch.button->onClick.AddListener([ref] {
        if (ref) ref->ClaimChestButtonTapped();
    });
    // Shares the place of the video button at {0, -375}, so the two must not be visible together:
    // RewardedVideoClosed hides the video button before Opened shows this one.
    auto get = UiKit::MakeChunkyButton(f.panel, "CompleteDialogueButton",
                                       Localization::StringService::Get(Enums::StringKeys::ODULUNU_AL), {0, -375},
                                       {520, 150}, Palette::Mint, Color::Hex(0x23A867), 56);
    get.label->bestFit = true;
    view->completeDialogueButton = get.button;
    get.button->onClick.AddListener([ref] {
        if (ref) ref->CompleteDialogueButton();
    });
    Button* skip = DialogKit::MakeCloseButton(f.panel, {400, 500});
    skip->GetNode()->SetName("SkipChestButton");
    view->skipChestButton = skip;
    skip->onClick.AddListener([ref] {
        if (ref) ref->SkipChestButtonTapped();
    });
    return f.root;
}

void ChestDialog::OnEnable() {
    completeDialogueButton->GetNode()->SetActive(false);
    claimChestButton->GetNode()->SetActive(false);
    skipChestButton->GetNode()->SetActive(false);
    rewardCount = 1;
    Subscribe();
    OfferDialogKit::TurnForever(lightEffect);
    StartRoutine(ShowButtons());
    // The handle is kept because a tap on the video button has to cancel this wait, and an unpaid
    // video starts it afresh.
    skipTimer = StartRoutine(SkipAfterWait());
}

Routine ChestDialog::ShowButtons() {
    co_await Wait(kWatchButtonDelay);
    // The claim may already have been made during the delay; the button must not pop in after
    // that.
    if (tapped) co_return;
    claimChestButton->GetNode()->SetActive(true);
    claimChestButton->GetNode()->localScale = {0.7f, 0.7f};
    TweenScale(claimChestButton->GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack);
}

Routine ChestDialog::SkipAfterWait() {
    co_await Wait(kSkipButtonDelay);
    // The flags are read after the wait, because the video may have been watched or the dialog
    // closed in those four seconds.
    if (!watched && !closed) skipChestButton->GetNode()->SetActive(true);
}

// The subscribed flag keeps a second OnEnable from registering the same observers twice. Without
// an AdsManager it stays false, so a later call can try again.
void ChestDialog::Subscribe() {
    auto* ads = Ads::AdsManager::Instance();
    if (!ads || subscribed) return;
    ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &ChestDialog::RewardedVideoFinished);
    ads->NotifyOnRewardedVideoClosedObservers.Subscribe(this, &ChestDialog::RewardedVideoClosed);
    subscribed = true;
}

void ChestDialog::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    // The manager is looked up again instead of being remembered, as it may be gone by the time
    // the dialog is destroyed.
    if (auto* ads = Ads::AdsManager::Instance()) {
        ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &ChestDialog::RewardedVideoFinished);
        ads->NotifyOnRewardedVideoClosedObservers.Unsubscribe(this, &ChestDialog::RewardedVideoClosed);
    }
}

// The observer lists were given this pointer, so it has to be taken out before the object goes.
void ChestDialog::OnDestroy() {
    Unsubscribe();
}

void ChestDialog::ClaimChestButtonTapped() {
    if (closed || watched) return;
    tapped = true;
    // Settled here, before Grant raises the count. Grant later pays out this stored value, so what
    // the player sees and what is credited agree.
    reward = ChestRewardFor(CollectedChestCount());
    if (reward == RewardType::Coin) {
        rewardPicture->SetSprite(kCoinPicture);
        rewardCountText->text = "x" + std::to_string(Data::Constants::ChestGoldRewardCount);
    } else {
        rewardPicture->SetSprite(kHintPicture);
        rewardCountText->text = "x" + std::to_string(rewardCount);
    }
    // Hiding the button is not enough: a wait still running would show it again while the video
    // plays.
    skipChestButton->GetNode()->SetActive(false);
    skipTimer.Stop();
    auto* gm = Logic::GameManager::Instance();
    if (gm && gm->IsFtue()) Analytics::AnalyticsSink::Instance().Report("prizeX2Tapped");
    if (auto* ads = Ads::AdsManager::Instance()) ads->ShowRewardedVideo(RewardSource::ChestReward);
}

// Only records the payment; the chest opens in RewardedVideoClosed, once the video has left the
// screen. Videos for other reward sources are ignored.
void ChestDialog::RewardedVideoFinished(RewardSource source) {
    if (source == RewardSource::ChestReward) watched = true;
}

// Relies on RewardedVideoFinished having run first for a paid video, since watched decides the
// outcome here. An unpaid one leaves the claim button in place and starts a full new wait of four
// seconds for the skip button.
void ChestDialog::RewardedVideoClosed(RewardSource source) {
    if (source != RewardSource::ChestReward || closed) return;
    skipChestButton->GetNode()->SetActive(false);
    if (!watched) {
        // Nothing paid: the chest waits for another try, and the way out comes back.
        skipTimer.Stop();
        skipTimer = StartRoutine(SkipAfterWait());
        return;
    }
    if (reward == RewardType::Hint) rewardCountText->text = "x1";
    claimChestButton->GetNode()->SetActive(false);
    StartRoutine(Opened());
    ShowNextLevelButton();
}

// The button follows the trigger by 0.1 seconds, while the opening clip runs for 0.6, so the
// reward can be taken before the animation ends.
Routine ChestDialog::Opened() {
    chestAnimator->SetTrigger(ChestOpenTriggerString);
    opened = true;
    UiSounds::PlaySound("VictoryUnlock");
    co_await Wait(kGetRewardDelay);
    completeDialogueButton->GetNode()->SetActive(true);
    completeDialogueButton->GetNode()->localScale = {0.7f, 0.7f};
    TweenScale(completeDialogueButton->GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack);
}

void ChestDialog::CompleteDialogueButton() {
    if (closed || !watched) return;
    // Set before granting, so that GrantUnclaimed returns at once if it is called while the dialog
    // fades out.
    closed = true;
    completeDialogueButton->GetNode()->SetActive(false);
    Grant(true);
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
}

void ChestDialog::Grant(bool animated) {
    auto* data = Data::DataManager::Instance();
    if (reward == RewardType::Coin) {
        const int coins = Data::Constants::ChestGoldRewardCount;
        auto* header = HeaderCanvasManager::Instance();
        // Either the header's animation takes the coins or they are added directly, never both:
        // the animator behind the header credits them itself, so a second AddCoins would double
        // the reward.
        if (animated && header)
            header->AnimateReceivedCoins(rewardPicture->GetNode(), coins, nullptr);
        else if (data)
            data->AddCoins(coins);
    } else if (data) {
        data->AddHintCount(1);
    }
    Analytics::AnalyticsSink::Instance().Report(
        "resourceEarned",
        {{"resource", std::string(reward == RewardType::Coin ? "coin" : "hint")},
         {"amount", static_cast<int64_t>(reward == RewardType::Coin ? Data::Constants::ChestGoldRewardCount : 1)},
         {"source", static_cast<int64_t>(RewardSource::ChestReward)}});
    // Raised only with a grant. A skipped chest leaves the count alone, so the next one offers the
    // same kind of reward.
    auto& prefs = Preferences::Instance();
    prefs.SetInt(Data::PrefKeys::CollectedChestCount, prefs.GetInt(Data::PrefKeys::CollectedChestCount) + 1);
}

void ChestDialog::GrantUnclaimed() {
    // A chest already paid for with a video is never lost to closing the game.
    if (closed || !watched) return;
    // Shuts out CompleteDialogueButton, so the same video cannot pay twice. The grant goes without
    // the flying coins, straight to the DataManager.
    closed = true;
    Grant(false);
}

// Leaves without a grant. The next-level button has to be brought up here, because on this path
// RewardedVideoClosed has not done it; the paid path does so as the chest opens.
void ChestDialog::SkipChestButtonTapped() {
    if (closed) return;
    closed = true;
    claimChestButton->GetNode()->SetActive(false);
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
    ShowNextLevelButton();
}

void ChestDialog::ShowNextLevelButton() {
    if (auto* finish = FinishCanvasManager::Instance()) finish->StartNextLevelButtonShowAnimation();
}

}  // namespace Core::Ui
