#include "ui/rewards/RewardDialogUI.h"

#include "core/ads/AdsManager.h"
#include "core/analytics/AnalyticsSink.h"
#include "core/data/ExperimentVariants.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/utils/Saturating.h"
#include "engine/core/Printer.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"
#include "engine/storage/Resources.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/UiSounds.h"

using namespace Engine;
using Core::Enums::RewardSource;
using Core::Enums::RewardType;

namespace Core::Ui {

namespace {

// The double button's show: a short wait, five beats, then it settles beside the claim button.
constexpr float kPulseDelay = 0.1f;
constexpr float kPulseStep = 0.5f;
constexpr float kPulseScales[] = {1.1f, 0.95f, 1.1f, 0.95f, 1.1f};
constexpr float kSettleDuration = 0.5f;
constexpr float kSlideDuration = 0.7f;
constexpr float kClaimFadeDuration = 0.5f;
// The claim button only comes in once the double button has had the stage to itself.
constexpr float kClaimFadeInAt = kPulseDelay + kPulseStep * 5 + kSettleDuration;
constexpr float kOfferEndFadeDelay = 0.3f;

// The coin box's pop when the multiplied coins come in.
constexpr float kPopScale = 1.2f;
constexpr float kPopGrow = 0.2f;
constexpr float kPopHold = 0.2f;
constexpr float kPopShrink = 0.1f;
constexpr float kPopTextDelay = 0.07f;
constexpr int kPopStars = 26;

constexpr float kShineTurnSeconds = 14.0f;
// How much wider than the coin box its rays reach.
constexpr float kShineSpan = 2.2f;

void SetAnchorX(Node* node, float x) {
    node->anchorMin.x = x;
    node->anchorMax.x = x;
}

Tween MoveAnchorX(Node* node, float x, float duration) {
    return TweenFloat(
        node, [node] { return node->anchorMin.x; }, [node](float v) { SetAnchorX(node, v); }, x, duration);
}

void ReportScreen(const std::string& name) {
    if (!name.empty()) Analytics::AnalyticsSink::Instance().Report("screen", {{"name", name}});
}

bool PictureExists(const std::string& path) {
    Runtime* runtime = Runtime::Current();
    Resources* resources = runtime && runtime->GetResources() ? runtime->GetResources() : &Resources::Instance();
    return resources->FindFile(path, {".svg", ".png"}).has_value();
}

}  // namespace

// ---------------------------------------------------------------- what the arguments decide

std::vector<float> RewardDialogUI::BoxAnchors(int count) {
    switch (count) {
        case 0:
            return {};
        case 1:
            return {0.5f};
        case 2:
            return {0.35f, 0.65f};
        case 3:
            return {0.25f, 0.5f, 0.75f};
        case 4:
            return {0.2f, 0.4f, 0.6f, 0.8f};
        default:
            break;
    }
    // More kinds than the dialog is drawn for: share the width evenly rather than overlap.
    std::vector<float> anchors;
    for (int i = 1; i <= count; ++i) anchors.push_back(static_cast<float>(i) / static_cast<float>(count + 1));
    return anchors;
}

std::string RewardDialogUI::TitleFor(RewardSource source) {
    switch (source) {
        case RewardSource::AdCoinReward:
            return "Ödülün Burada!";
        case RewardSource::DictionaryMasterReward:
        case RewardSource::LevelProgressionReward:
            return "İyi Gidiyorsun!";
        case RewardSource::DailyPuzzleReward:
            return "Ödül Senin!";
        case RewardSource::DeepLinkReward:
            return "İşte Hediyen!";
        case RewardSource::NoTickets:
            return "Biletlerin Burada!";
        default:
            return "İyi gidiyorsun!";
    }
}

int RewardDialogUI::MultiplierFor(RewardSource source) {
    if (source != RewardSource::DictionaryMasterReward && source != RewardSource::LevelProgressionReward)
        return kDefaultMultiplier;
    switch (AbTesting::ExperimentVariants::Current().GetSegment(AbTesting::Experiment::RewardedAdCoinMultiplier)) {
        case AbTesting::SegmentB:
            return 3;
        case AbTesting::SegmentC:
            return 4;
        case AbTesting::SegmentD:
            return 5;
        default:
            return kDefaultMultiplier;
    }
}

std::string RewardDialogUI::MultiplierSprite(int multiplier) {
    return "Sprites/Rewards/X" + std::to_string(multiplier);
}

std::string RewardDialogUI::OpeningScreenName(RewardSource source) {
    switch (source) {
        case RewardSource::AdCoinReward:
            return "AdRewardDialog";
        case RewardSource::DictionaryMasterReward:
            return "DictionaryRewardDialog";
        case RewardSource::LevelProgressionReward:
            return "ProgressRewardDialog";
        default:
            return {};
    }
}

std::string RewardDialogUI::ClosingScreenName(RewardSource source) {
    switch (source) {
        case RewardSource::AdCoinReward:
        case RewardSource::DictionaryMasterReward:
            return "Level";
        case RewardSource::LevelProgressionReward:
            return "LevelFinish";
        default:
            return {};
    }
}

bool RewardDialogUI::IsRewardedVideoReady() {
    return Ads::AdsManager::Instance() && Ads::AdsManager::IsRewardedVideoLoaded();
}

// ---------------------------------------------------------------- opening

void RewardDialogUI::Initialize(const Data::RewardList& list, RewardSource source) {
    rewards = list;
    rewardSource = source;
}

void RewardDialogUI::OnEnable() {
    amounts.Reset();
    for (BoxView& box : boxes) box.node->SetActive(true);
    claimButton->SetInteractable(true);
    SubscribeToVideos();
    UiSounds::PlaySound(kOpenSound);

    rewardedMultiplier = MultiplierFor(rewardSource);
    multiplierPicture->SetSprite(MultiplierSprite(rewardedMultiplier));
    // A broken list still shows what it could read; the player is not left without a dialog.
    ReadRewards();
    title->text = TitleFor(rewardSource);
    LayOutBoxes();
    ReportScreen(OpeningScreenName(rewardSource));

    if (amounts.Grants(RewardType::Coin) && rewardSource != RewardSource::AdCoinReward && IsRewardedVideoReady()) {
        StartOffer();
    } else {
        doubleClaimButton->GetNode()->SetActive(false);
        claimButton->GetNode()->SetActive(true);
        SetAnchorX(claimButton->GetNode(), kCentreAnchorX);
        claimGroup->alpha = 1.0f;
    }

    if (coinShine) {
        coinShine->localRotation = 0.0f;
        TweenRotate(coinShine, -360.0f, kShineTurnSeconds).SetEase(Ease::Linear).SetLoops(-1);
    }
    if (doubleShine && doubleShine->ActiveInHierarchy()) {
        doubleShine->localRotation = 0.0f;
        TweenRotate(doubleShine, 360.0f, kShineTurnSeconds).SetEase(Ease::Linear).SetLoops(-1);
    }
}

bool RewardDialogUI::ReadRewards() {
    if (auto error = amounts.Read(rewards)) {
        Printer::Print(*error, Palette::Coral);
        return false;
    }
    return true;
}

void RewardDialogUI::LayOutBoxes() {
    shownBoxes.clear();
    for (int i = 0; i < kBoxKinds; ++i) {
        if (amounts.Grants(static_cast<Box>(i)))
            shownBoxes.push_back(static_cast<Box>(i));
        else
            boxes[i].node->SetActive(false);
    }
    const std::vector<float> anchors = BoxAnchors(static_cast<int>(shownBoxes.size()));
    const RowLook look = LookFor(static_cast<int>(shownBoxes.size()));
    for (size_t i = 0; i < shownBoxes.size(); ++i) {
        const int kind = static_cast<int>(shownBoxes[i]);
        BoxView& box = boxes[kind];
        box.node->SetAnchors({anchors[i], kBoxAnchorY}, {anchors[i], kBoxAnchorY});
        box.node->anchoredPosition = {0, 0};
        box.node->sizeDelta = {look.side, look.side};
        box.node->localScale = {1, 1};
        box.amount->fontSize = look.fontSize;
        // Coins read as a sum; the other kinds as a count of items.
        box.amount->text =
            std::string(shownBoxes[i] == Box::Coin ? "" : "x") + std::to_string(amounts.Get(shownBoxes[i]));
    }
    if (coinShine) {
        const Node* coinBox = boxes[static_cast<int>(Box::Coin)].node;
        coinShine->SetActive(amounts.Grants(RewardType::Coin));
        coinShine->sizeDelta = Vec2{look.side, look.side} * kShineSpan;
        coinShine->SetCanvasPosition(coinBox->CanvasPosition());
    }
    if (amounts.Grants(RewardType::Theme)) ShowTheme();
}

void RewardDialogUI::ShowTheme() {
    BoxView& box = boxes[static_cast<int>(Box::Theme)];
    const Data::Theme* theme = nullptr;
    if (auto* data = Data::DataManager::Instance()) theme = data->GetThemeNameById(Amount(RewardType::Theme));
    box.amount->text = theme ? theme->GetName(Localization::LanguageManager::GetLanguage())
                             : Localization::StringService::Get(Enums::StringKeys::YENI_TEMA);
    Node* previewNode = box.node->FindDeep("Preview");
    if (!previewNode) return;
    const std::string preview = theme && !theme->image.empty() ? "Sprites/ThemePreviews/" + theme->image : "";
    // Without a preview of its own the tile's palette stands for the theme.
    const bool hasPreview = !preview.empty() && PictureExists(preview);
    previewNode->SetActive(hasPreview);
    if (hasPreview) previewNode->GetComponent<Image>()->SetSprite(preview);
}

// ---------------------------------------------------------------- the double-claim offer

void RewardDialogUI::StartOffer() {
    offerShown = true;
    Node* twice = doubleClaimButton->GetNode();
    Node* claim = claimButton->GetNode();
    twice->SetActive(true);
    twice->localScale = {1, 1};
    SetAnchorX(twice, kCentreAnchorX);
    claim->SetActive(false);
    SetAnchorX(claim, kClaimOfferAnchorX);
    claimGroup->alpha = 0.0f;

    offer.Kill();
    offer = MakeSequence(this);
    offer.AppendInterval(kPulseDelay);
    for (float scale : kPulseScales) offer.Append(TweenScale(twice, scale, kPulseStep).SetEase(Ease::InOutSine));
    offer.Append(TweenScale(twice, 1.0f, kSettleDuration).SetEase(Ease::InOutSine));
    offer.Join(MoveAnchorX(twice, kDoubleRestAnchorX, kSlideDuration).SetEase(Ease::InOutSine));
    offer.InsertCallback(kClaimFadeInAt, [this] {
        claimButton->GetNode()->SetActive(true);
        claimFade.Kill();
        claimFade = TweenFade(claimGroup, 1.0f, kClaimFadeDuration);
    });
}

void RewardDialogUI::EndOffer() {
    offer.Kill();
    offerShown = false;
    doubleClaimButton->GetNode()->SetActive(false);
    Node* claim = claimButton->GetNode();
    claim->SetActive(true);
    claimFade.Kill();
    claimFade = TweenFade(claimGroup, 1.0f, kClaimFadeDuration).SetDelay(kOfferEndFadeDelay);
    MoveAnchorX(claim, kCentreAnchorX, kSlideDuration).SetEase(Ease::InOutSine);
}

void RewardDialogUI::DoubleClaimButtonTapped() {
    if (claimed) return;
    if (IsFirstTimeTutorial()) Analytics::AnalyticsSink::Instance().Report("prizeX2Tapped");
    if (auto* ads = Ads::AdsManager::Instance()) ads->ShowRewardedVideo(rewardSource);
}

// ---------------------------------------------------------------- the ads service's notifications

void RewardDialogUI::SubscribeToVideos() {
    if (subscribed) return;
    auto* ads = Ads::AdsManager::Instance();
    if (!ads) return;
    ads->NotifyOnRewardedVideoFinishedObservers.Subscribe(this, &RewardDialogUI::RewardedVideoFinished);
    ads->NotifyOnRewardedVideoClosedObservers.Subscribe(this, &RewardDialogUI::RewardedVideoClosed);
    subscribed = true;
}

void RewardDialogUI::UnsubscribeFromVideos() {
    if (!subscribed) return;
    subscribed = false;
    auto* ads = Ads::AdsManager::Instance();
    if (!ads) return;
    ads->NotifyOnRewardedVideoFinishedObservers.Unsubscribe(this, &RewardDialogUI::RewardedVideoFinished);
    ads->NotifyOnRewardedVideoClosedObservers.Unsubscribe(this, &RewardDialogUI::RewardedVideoClosed);
}

void RewardDialogUI::OnDestroy() {
    UnsubscribeFromVideos();
}

// The footer's free-coins video belongs to the footer, not to this dialog.
void RewardDialogUI::RewardedVideoFinished(RewardSource source) {
    if (source == RewardSource::AdCoinReward) return;
    videoFinishedPending = true;
    if (Runtime* runtime = Runtime::Current()) videoNoticeFrame = runtime->GetTime().FrameCount();
}

void RewardDialogUI::RewardedVideoClosed(RewardSource source) {
    if (source == RewardSource::AdCoinReward) return;
    videoClosedPending = true;
    if (Runtime* runtime = Runtime::Current()) videoNoticeFrame = runtime->GetTime().FrameCount();
}

void RewardDialogUI::Update(float) {
    if (!videoFinishedPending && !videoClosedPending) return;
    // The ads service calls back from wherever it is; the dialog answers on the frame after.
    Runtime* runtime = Runtime::Current();
    if (runtime && runtime->GetTime().FrameCount() <= videoNoticeFrame) return;
    if (videoFinishedPending) {
        videoFinishedPending = false;
        HandleVideoFinished();
    }
    if (videoClosedPending) {
        videoClosedPending = false;
        HandleVideoClosed();
    }
}

void RewardDialogUI::HandleVideoFinished() {
    if (isRewarded) return;
    amounts.Set(RewardType::Coin, Utils::SaturatingMultiply(Amount(RewardType::Coin), rewardedMultiplier));
    isRewarded = true;
    Ads::AdsManager::SetLastTimeInterstitialShown();
}

void RewardDialogUI::HandleVideoClosed() {
    if (isRewarded) {
        PopCoinBox();
        // The offer is used up: a second video would pay nothing.
        if (offerShown) EndOffer();
        return;
    }
    if (IsRewardedVideoReady()) return;
    EndOffer();
}

void RewardDialogUI::PopCoinBox() {
    StartRoutine(CoinPop());
}

Routine RewardDialogUI::CoinPop() {
    BoxView& box = boxes[static_cast<int>(Box::Coin)];
    UiSounds::PlaySound(kCoinPopSound);
    TweenScale(box.node, kPopScale, kPopGrow).SetEase(Ease::OutQuad);
    co_await Wait(kPopHold);
    TweenScale(box.node, 1.0f, kPopShrink).SetEase(Ease::InQuad);
    co_await Wait(kPopTextDelay);
    box.amount->text = std::to_string(Amount(RewardType::Coin));
    if (starBurst) starBurst->Emit(kPopStars);
}

// ---------------------------------------------------------------- claiming

bool RewardDialogUI::IsFirstTimeTutorial() const {
    auto* gm = Logic::GameManager::Instance();
    return gm && gm->IsFtue();
}

void RewardDialogUI::ClaimButtonTapped() {
    if (claimed) return;
    claimed = true;
    claimButton->SetInteractable(false);
    doubleClaimButton->SetInteractable(false);
    if (IsFirstTimeTutorial() && !isRewarded) Analytics::AnalyticsSink::Instance().Report("prizeClaimTapped");
    RewardGrant::Grant(amounts, rewardSource, boxes[static_cast<int>(Box::Coin)].node, false);
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->RewardClaimed();
    UiSounds::PlayButtonClick();
    ReportScreen(ClosingScreenName(rewardSource));
    DialogKit::CloseDialog(fader);
}

void RewardDialogUI::GrantUnclaimed() {
    if (claimed || rewards.empty()) return;
    claimed = true;
    // Still queued: the dialog never read its list.
    if (amounts.IsEmpty()) ReadRewards();
    if (videoFinishedPending) HandleVideoFinished();
    Printer::Print("REWARD granted as the game closes, unclaimed");
    RewardGrant::Grant(amounts, rewardSource, nullptr, true);
}

}  // namespace Core::Ui
