#include "ui/rewards/RewardDialogUiSegmentC.h"

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/rewards/OfferDialogKit.h"
#include "ui/rewards/RewardDialogUI.h"
#include "ui/rewards/RewardDialogUiSegmentB.h"

using namespace Engine;
using Core::Enums::RewardSource;

namespace Core::Ui {

namespace {
constexpr Vec2 kFirstAt{-200, 60};
constexpr Vec2 kSecondAt{200, 60};
constexpr Vec2 kCentre{0, 60};

Text* PileLabel(Node* pile, Color colour) {
    Text* text = UiKit::MakeLabel(pile, "Amount", "", 72, colour);
    text->GetNode()->anchoredPosition = {0, -190};
    text->GetNode()->sizeDelta = {300, 100};
    text->bestFit = true;
    text->minFontSize = 36;
    return text;
}
}  // namespace

Node* RewardDialogUiSegmentC::CreateTemplate(Node* parent) {
    OfferDialogKit::Frame f = OfferDialogKit::MakeFrame(
        parent, "RewardDialogSegmentC", RewardDialogUI::TitleFor(Enums::RewardSource::LevelProgressionReward));
    auto* view = f.root->AddComponent<RewardDialogUiSegmentC>();
    view->fader = f.fader;
    view->lightEffect = OfferDialogKit::MakeLight(f.stage, kSecondAt, 560);
    view->firstPile =
        UiKit::MakeSprite(f.stage, "FirstPile", "Sprites/ProgressMap/GoldPileLow", kFirstAt, {260, 195})->GetNode();
    view->secondPile =
        UiKit::MakeSprite(f.stage, "SecondPile", "Sprites/ProgressMap/GoldPileHigh", kSecondAt, {340, 255})->GetNode();
    view->lowText = PileLabel(view->firstPile, Color::White());
    view->highText = PileLabel(view->secondPile, Palette::Sun);
    // Between the piles: the arrow that says the big pile is the small one doubled.
    Image* marks = UiKit::MakePanel(f.stage, "Marks", {0, 60}, {110, 70}, Palette::Coral, 35);
    UiKit::MakeLabel(marks->GetNode(), "X2", "x2", 48, Color::White());
    view->marks = marks->GetNode();

    const auto offer = OfferDialogKit::MakeOfferButtons(f.panel, view);
    view->x2Button = offer.x2;
    view->continueButton = offer.continueButton;
    view->getRewardButton = offer.getReward;
    return f.root;
}

void RewardDialogUiSegmentC::Awake() {
    auto* ads = Ads::AdsManager::Instance();
    if (!ads || subscribed) return;
    ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &RewardDialogUiSegmentC::RewardedVideoFinished);
    ads->NotifyOnRewardedVideoClosedObservers.Subscribe(this, &RewardDialogUiSegmentC::RewardedVideoClosed);
    subscribed = true;
}

void RewardDialogUiSegmentC::OnDestroy() {
    firstBob.Kill();
    secondBob.Kill();
    if (!subscribed) return;
    subscribed = false;
    if (auto* ads = Ads::AdsManager::Instance()) {
        ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &RewardDialogUiSegmentC::RewardedVideoFinished);
        ads->NotifyOnRewardedVideoClosedObservers.Unsubscribe(this, &RewardDialogUiSegmentC::RewardedVideoClosed);
    }
}

void RewardDialogUiSegmentC::Initialize(const Data::RewardList& rewards, RewardSource source) {
    rewardSource = source;
    coinCount = rewards.empty() ? 0 : rewards.front().second;
}

void RewardDialogUiSegmentC::Bob(Node* pile, float delay) {
    Tween& bob = pile == firstPile ? firstBob : secondBob;
    bob.Kill();
    bob = TweenScale(pile, 1.06f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetDelay(delay);
}

void RewardDialogUiSegmentC::StopBobbing(Node* pile) {
    Tween& bob = pile == firstPile ? firstBob : secondBob;
    bob.Kill();
    pile->localScale = {1, 1};
}

void RewardDialogUiSegmentC::OnEnable() {
    lowText->text = std::to_string(coinCount);
    highText->text = std::to_string(coinCount * 2);
    const bool offer = RewardDialogUI::IsRewardedVideoReady();
    Bob(firstPile, 0.0f);
    Bob(secondPile, 0.4f);
    OfferDialogKit::TurnForever(lightEffect);
    if (!offer) {
        StopBobbing(firstPile);
        firstPile->anchoredPosition = kCentre;
        secondPile->SetActive(false);
        lightEffect->SetActive(false);
        marks->SetActive(false);
    }
    x2Button->GetNode()->SetActive(offer);
    continueButton->GetNode()->SetActive(offer);
    getRewardButton->GetNode()->SetActive(!offer);
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("ProgressRewardDialog")}});
}

void RewardDialogUiSegmentC::X2ButtonTapped() {
    if (claimed) return;
    x2Button->GetNode()->SetActive(false);
    continueButton->GetNode()->SetActive(false);
    getRewardButton->GetNode()->SetActive(true);
    if (auto* ads = Ads::AdsManager::Instance()) ads->ShowRewardedVideo(rewardSource);
}

void RewardDialogUiSegmentC::RewardedVideoFinished(RewardSource) {
    if (rewarded || claimed) return;
    rewarded = true;
    coinCount *= 2;
    StopBobbing(secondPile);
    getRewardButton->GetNode()->SetActive(false);
    TweenAnchorPos(secondPile, kCentre, kMoveSeconds).SetEase(Ease::InOutBack);
    TweenAnchorPos(lightEffect, kCentre, kMoveSeconds).SetEase(Ease::InOutBack).OnComplete([this] {
        getRewardButton->GetNode()->SetActive(true);
    });
    StopBobbing(firstPile);
    if (auto* g = firstPile->GetComponent<Image>()) TweenFade(g, 0.0f, kFadeSeconds);
    if (auto* g = lowText) TweenFade(g, 0.0f, kFadeSeconds);
    if (auto* g = marks->GetComponent<Image>()) TweenFade(g, 0.0f, kFadeSeconds);
    if (auto* t = marks->GetComponentInChildren<Text>()) TweenFade(t, 0.0f, kFadeSeconds);
    UiSounds::PlaySound(kCounterSound);
    Ads::AdsManager::SetLastTimeInterstitialShown();
}

void RewardDialogUiSegmentC::ContinueButtonTapped() {
    Close();
}

void RewardDialogUiSegmentC::GetRewardButton() {
    getRewardButton->GetNode()->SetActive(false);
    Close();
}

void RewardDialogUiSegmentC::Close() {
    if (claimed) return;
    claimed = true;
    x2Button->GetNode()->SetActive(false);
    continueButton->GetNode()->SetActive(false);
    Node* from = rewarded ? secondPile : firstPile;
    OfferDialogKit::ClaimCoins(from, coinCount, rewardSource, fader);
}

void RewardDialogUiSegmentC::GrantUnclaimed() {
    if (claimed) return;
    claimed = true;
    if (auto* data = Data::DataManager::Instance()) data->AddCoins(coinCount);
}

}  // namespace Core::Ui
