#include "ui/rewards/RewardDialogUiSegmentB.h"

#include <cmath>

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/localization/StringService.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/progressmap/NewProgressMapUi.h"
#include "ui/rewards/OfferDialogKit.h"
#include "ui/rewards/RewardDialogUI.h"

using namespace Engine;
using Core::Enums::RewardSource;

namespace Core::Ui {

void RewardSegmentBGoldAnimationHelper::CoinAnimationCallback() {
    UiSounds::PlaySound(kSound);
}

Node* RewardDialogUiSegmentB::CreateTemplate(Node* parent) {
    OfferDialogKit::Frame f = OfferDialogKit::MakeFrame(
        parent, "RewardDialogSegmentB", RewardDialogUI::TitleFor(Enums::RewardSource::LevelProgressionReward));
    auto* view = f.root->AddComponent<RewardDialogUiSegmentB>();
    view->fader = f.fader;
    view->lightEffect = OfferDialogKit::MakeLight(f.stage, {0, 40}, 760);
    Image* pile = UiKit::MakeSprite(f.stage, "CoinPicture", "Sprites/ProgressMap/GoldPileHigh", {0, 40}, {440, 330});
    view->coinPicture = pile->GetNode();
    view->starBurst = OfferDialogKit::MakeStarBurst(pile->GetNode());
    view->coinText = OfferDialogKit::MakeAmount(f.stage, {0, -200});

    const auto offer = OfferDialogKit::MakeOfferButtons(f.panel, view);
    view->x2Button = offer.x2;
    view->continueButton = offer.continueButton;
    view->getRewardButton = offer.getReward;
    return f.root;
}

void RewardDialogUiSegmentB::Awake() {
    // Comes in from nothing; the fade handler brings it up.
    if (auto* group = GetNode()->GetComponent<FadeGroup>()) group->alpha = 0.0f;
    Subscribe();
}

void RewardDialogUiSegmentB::Initialize(const Data::RewardList& rewards, RewardSource source) {
    rewardSource = source;
    coinCount = rewards.empty() ? 0 : rewards.front().second;
}

void RewardDialogUiSegmentB::OnEnable() {
    coinText->text = std::to_string(coinCount);
    const bool offer = RewardDialogUI::IsRewardedVideoReady();
    x2Button->GetNode()->SetActive(offer);
    continueButton->GetNode()->SetActive(offer);
    getRewardButton->GetNode()->SetActive(!offer);
    Analytics::AnalyticsSink::Instance().Report("screen", {{"name", std::string("ProgressRewardDialog")}});
    UiSounds::PlaySound(kIntroSound);
    OfferDialogKit::TurnForever(lightEffect);
}

void RewardDialogUiSegmentB::Subscribe() {
    auto* ads = Ads::AdsManager::Instance();
    if (!ads || subscribed) return;
    ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &RewardDialogUiSegmentB::RewardedVideoFinished);
    ads->NotifyOnRewardedVideoClosedObservers.Subscribe(this, &RewardDialogUiSegmentB::RewardedVideoClosed);
    subscribed = true;
}

void RewardDialogUiSegmentB::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* ads = Ads::AdsManager::Instance()) {
        ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &RewardDialogUiSegmentB::RewardedVideoFinished);
        ads->NotifyOnRewardedVideoClosedObservers.Unsubscribe(this, &RewardDialogUiSegmentB::RewardedVideoClosed);
    }
}

void RewardDialogUiSegmentB::OnDestroy() {
    Unsubscribe();
}

void RewardDialogUiSegmentB::X2ButtonTapped() {
    if (claimed) return;
    x2Button->GetNode()->SetActive(false);
    continueButton->GetNode()->SetActive(false);
    if (auto* ads = Ads::AdsManager::Instance()) ads->ShowRewardedVideo(rewardSource);
}

void RewardDialogUiSegmentB::RewardedVideoFinished(RewardSource) {
    if (rewarded || claimed) return;
    rewarded = true;
    coinCount *= 2;
    countingUp = true;
    countTime = 0.0f;
    coinText->text = std::to_string(coinCount / 2);
    UiSounds::PlaySound(kCounterSound);
    starBurst->Emit(30);
    Ads::AdsManager::SetLastTimeInterstitialShown();
}

void RewardDialogUiSegmentB::RewardedVideoClosed(RewardSource) {
    if (rewarded || claimed) return;
    getRewardButton->GetNode()->SetActive(true);
}

void RewardDialogUiSegmentB::Update(float dt) {
    if (!countingUp) return;
    countTime += dt;
    const float t = std::min(1.0f, countTime / kCountUpSeconds);
    const int half = coinCount / 2;
    coinText->text = std::to_string(half + static_cast<int>(std::lround(static_cast<float>(coinCount - half) * t)));
    if (t < 1.0f) return;
    countingUp = false;
    getRewardButton->GetNode()->SetActive(true);
    getRewardButton->GetNode()->localScale = {0.7f, 0.7f};
    TweenScale(getRewardButton->GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack);
}

void RewardDialogUiSegmentB::ContinueButtonTapped() {
    Close();
}

void RewardDialogUiSegmentB::GetRewardButton() {
    getRewardButton->GetNode()->SetActive(false);
    Close();
}

void RewardDialogUiSegmentB::Close() {
    if (claimed || countingUp) return;
    claimed = true;
    if (auto* map = NewProgressMapUi::Instance()) map->ShowChests();
    x2Button->GetNode()->SetActive(false);
    continueButton->GetNode()->SetActive(false);
    OfferDialogKit::ClaimCoins(coinPicture, coinCount, rewardSource, fader);
}

void RewardDialogUiSegmentB::GrantUnclaimed() {
    if (claimed) return;
    claimed = true;
    if (auto* data = Data::DataManager::Instance()) data->AddCoins(coinCount);
}

}  // namespace Core::Ui
