#include "ui/rewards/RewardDialogUI.h"

#include <stdexcept>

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
#include "engine/scene/Mask.h"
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
#include "ui/header/HeaderCanvasManager.h"

using namespace Engine;
using Core::Enums::RewardSource;
using Core::Enums::RewardType;

namespace Core::Ui {

namespace {

constexpr Vec2 kCardSize{940, 1060};
constexpr Vec2 kButtonSize{310, 150};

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

// Box side and amount size by how many boxes share the row.
struct RowLook {
    float side;
    float fontSize;
};
RowLook LookFor(int count) {
    switch (count) {
        case 1: return {390, 80};
        case 2: return {266, 66};
        case 3: return {218, 56};
        default: return {174, 48};
    }
}

struct BoxArt {
    const char* name;
    const char* sprite;
};
constexpr BoxArt kBoxArt[RewardDialogUI::kBoxKinds] = {
    {"CoinBox", "Sprites/Rewards/BoxCoins"},     {"HintBox", "Sprites/Rewards/BoxHint"},
    {"ShuffleBox", "Sprites/Rewards/BoxShuffle"}, {"RevealBox", "Sprites/Rewards/BoxReveal"},
    {"ThemeBox", "Sprites/Rewards/BoxTheme"},     {"TicketBox", "Sprites/Rewards/BoxTicket"},
};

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

void ReportEarned(const char* resource, int amount, RewardSource source) {
    Analytics::AnalyticsSink::Instance().Report("resourceEarned", {{"resource", std::string(resource)},
                                                                   {"amount", static_cast<int64_t>(amount)},
                                                                   {"source", static_cast<int64_t>(source)}});
}

bool PictureExists(const std::string& path) {
    Runtime* runtime = Runtime::Current();
    Resources* resources = runtime && runtime->GetResources() ? runtime->GetResources() : &Resources::Instance();
    return resources->FindFile(path, {".svg", ".png"}).has_value();
}

// A box: the tile picture, the amount on a ribbon under it; the coin box also gets its rays.
RewardDialogUI::BoxView MakeBox(Node* card, RewardDialogUI::Box kind) {
    const BoxArt& art = kBoxArt[static_cast<int>(kind)];
    RewardDialogUI::BoxView box;
    box.node = Node::Create(art.name, card);
    box.node->SetAnchors({0.5f, RewardDialogUI::kBoxAnchorY}, {0.5f, RewardDialogUI::kBoxAnchorY});
    box.node->sizeDelta = {LookFor(1).side, LookFor(1).side};
    box.content = Node::Create("Content", box.node);
    box.content->Stretch();

    box.picture = UiKit::MakeSprite(box.content, "Picture", art.sprite, {0, 0}, {0, 0});
    box.picture->GetNode()->Stretch();
    box.picture->preserveAspect = true;
    if (kind == RewardDialogUI::Box::Coin) {
        // The pile spills over the top of its box: the biggest thing in the dialog.
        Image* pile = UiKit::MakeSprite(box.content, "CoinPile", "Sprites/Rewards/CoinPile", {0, 0}, {0, 0});
        pile->GetNode()->SetAnchors({0.02f, 0.1f}, {0.98f, 1.12f});
        pile->GetNode()->sizeDelta = {0, 0};
        pile->preserveAspect = true;
    }
    if (kind == RewardDialogUI::Box::Theme) {
        // The theme's own preview sits in the tile's window when the theme ships one.
        Image* preview = UiKit::MakeSprite(box.content, "Preview", "", {0, 0}, {0, 0});
        preview->GetNode()->SetAnchors({0.14f, 0.2f}, {0.86f, 0.86f});
        preview->GetNode()->sizeDelta = {0, 0};
        preview->preserveAspect = true;
        preview->GetNode()->SetActive(false);
    }

    Node* ribbon = Node::Create("AmountRibbon", box.content);
    ribbon->SetAnchors({-0.08f, 0}, {1.08f, 0});
    ribbon->pivot = {0.5f, 1.0f};
    ribbon->sizeDelta = {0, 0};
    ribbon->anchoredPosition = {0, -18};
    box.amount = UiKit::MakeLabel(ribbon, "Amount", "", LookFor(1).fontSize, Palette::Ink);
    box.amount->GetNode()->SetAnchors({0, 1}, {1, 1});
    box.amount->GetNode()->pivot = {0.5f, 1.0f};
    box.amount->GetNode()->sizeDelta = {0, 90};
    box.amount->bestFit = true;
    box.amount->minFontSize = 26;
    return box;
}

UiKit::ChunkyButton MakeRewardButton(Node* card, const std::string& name, const std::string& text, Color face,
                                     Color lip) {
    UiKit::ChunkyButton b = UiKit::MakeChunkyButton(card, name, text, {0, 0}, kButtonSize, face, lip, 54);
    b.node->SetAnchors({0.5f, RewardDialogUI::kButtonAnchorY}, {0.5f, RewardDialogUI::kButtonAnchorY});
    b.label->bestFit = true;
    b.label->minFontSize = 30;
    return b;
}

}  // namespace

// ---------------------------------------------------------------- the template

Node* RewardDialogUI::CreateTemplate(Node* parent) {
    DialogKit::Frame f = DialogKit::MakeDialog(parent, "RewardDialog", kCardSize, "", false);
    auto* view = f.root->AddComponent<RewardDialogUI>();
    view->fader = f.fader;
    view->card = f.panel;
    view->title = f.title;
    view->title->bestFit = true;
    view->title->minFontSize = 40;

    // A pale stage under the boxes, so they read as a set.
    Image* stage = UiKit::MakePanel(f.panel, "Stage", {0, 0}, {0, 0}, Color::Hex(0xF3EEFF), 44);
    stage->GetNode()->SetAnchors({0.05f, 0.27f}, {0.95f, 0.83f});
    stage->GetNode()->sizeDelta = {0, 0};
    // The coin box's rays stay on the stage instead of crossing into the title band.
    stage->GetNode()->AddComponent<Mask>();
    view->stage = stage->GetNode();
    Node* rays = Node::Create("Shine", view->stage);
    auto* raysImage = rays->AddComponent<Image>("Sprites/Rewards/Shine");
    raysImage->preserveAspect = true;
    // Gold rays: white ones vanish on the pale stage.
    raysImage->color = Color::Hex(0xFFC83D, 0.95f);
    view->coinShine = rays;

    for (int i = 0; i < kBoxKinds; ++i) view->boxes[i] = MakeBox(f.panel, static_cast<Box>(i));
    Node* coinBox = view->boxes[static_cast<int>(Box::Coin)].node;

    Node* burstNode = Node::Create("StarBurst", coinBox);
    burstNode->sizeDelta = {0, 0};
    auto* burst = burstNode->AddComponent<ParticleEmitter>();
    burst->sprite = "Sprites/Rewards/Star";
    burst->startLifetime = {0.6f, 1.0f};
    burst->startSpeed = {600.0f, 1100.0f};
    burst->startSize = {50.0f, 96.0f};
    burst->endSize = {10.0f, 22.0f};
    burst->angularVelocity = {-360.0f, 360.0f};
    burst->startRotation = {0.0f, 90.0f};
    burst->gravity = {0.0f, -1100.0f};
    burst->drag = 0.85f;
    burst->endColor = Color::White().WithAlpha(0.0f);
    view->starBurst = burst;

    // The double button sits on a slow-turning glow; the badge names the multiplier.
    UiKit::ChunkyButton twice =
        MakeRewardButton(f.panel, "DoubleClaimButton", "", Palette::Sun, Color::Hex(0xE08A00));
    Node* glow = Node::Create("Glow", twice.node);
    glow->SetAnchors({-0.12f, -0.45f}, {1.12f, 1.45f});
    glow->sizeDelta = {0, 0};
    glow->SetAsFirstSibling();
    auto* glowImage = glow->AddComponent<Image>("Sprites/Rewards/Shine");
    glowImage->preserveAspect = true;
    glowImage->color = Color::Hex(0xFFD54A, 0.7f);
    view->doubleShine = glow;
    Node* face = twice.face->GetNode();
    Image* play = UiKit::MakeSprite(face, "Video", "Sprites/Rewards/Video", {-76, 0}, {92, 92});
    play->preserveAspect = true;
    view->multiplierPicture = UiKit::MakeSprite(face, "Multiplier", MultiplierSprite(kDefaultMultiplier), {50, 0},
                                                {136, 96});
    view->multiplierPicture->preserveAspect = true;
    twice.label->GetNode()->SetActive(false);
    view->doubleClaimButton = twice.button;

    UiKit::ChunkyButton claim =
        MakeRewardButton(f.panel, "ClaimButton", Localization::StringService::Get(Enums::StringKeys::ODULUNU_AL),
                         Palette::Mint, Color::Hex(0x23A866));
    view->claimButton = claim.button;
    view->claimGroup = claim.node->AddComponent<FadeGroup>();

    Ref<RewardDialogUI> ref(view);
    claim.button->onClick.AddListener([ref] {
        if (ref) ref->ClaimButtonTapped();
    });
    twice.button->onClick.AddListener([ref] {
        if (ref) ref->DoubleClaimButtonTapped();
    });
    return f.root;
}

// ---------------------------------------------------------------- what the arguments decide

std::vector<float> RewardDialogUI::BoxAnchors(int count) {
    switch (count) {
        case 0: return {};
        case 1: return {0.5f};
        case 2: return {0.35f, 0.65f};
        case 3: return {0.25f, 0.5f, 0.75f};
        case 4: return {0.2f, 0.4f, 0.6f, 0.8f};
        default: break;
    }
    // More kinds than the dialog is drawn for: share the width evenly rather than overlap.
    std::vector<float> anchors;
    for (int i = 1; i <= count; ++i) anchors.push_back(static_cast<float>(i) / static_cast<float>(count + 1));
    return anchors;
}

std::string RewardDialogUI::TitleFor(RewardSource source) {
    switch (source) {
        case RewardSource::AdCoinReward: return "Ödülün Burada!";
        case RewardSource::DictionaryMasterReward:
        case RewardSource::LevelProgressionReward: return "İyi Gidiyorsun!";
        case RewardSource::DailyPuzzleReward: return "Ödül Senin!";
        case RewardSource::DeepLinkReward: return "İşte Hediyen!";
        case RewardSource::NoTickets: return "Biletlerin Burada!";
        default: return "İyi gidiyorsun!";
    }
}

int RewardDialogUI::MultiplierFor(RewardSource source) {
    if (source != RewardSource::DictionaryMasterReward && source != RewardSource::LevelProgressionReward)
        return kDefaultMultiplier;
    switch (AbTesting::ExperimentVariants::Current().GetSegment(AbTesting::Experiment::RewardedAdCoinMultiplier)) {
        case AbTesting::SegmentB: return 3;
        case AbTesting::SegmentC: return 4;
        case AbTesting::SegmentD: return 5;
        default: return kDefaultMultiplier;
    }
}

std::string RewardDialogUI::MultiplierSprite(int multiplier) {
    return "Sprites/Rewards/X" + std::to_string(multiplier);
}

std::string RewardDialogUI::OpeningScreenName(RewardSource source) {
    switch (source) {
        case RewardSource::AdCoinReward: return "AdRewardDialog";
        case RewardSource::DictionaryMasterReward: return "DictionaryRewardDialog";
        case RewardSource::LevelProgressionReward: return "ProgressRewardDialog";
        default: return {};
    }
}

std::string RewardDialogUI::ClosingScreenName(RewardSource source) {
    switch (source) {
        case RewardSource::AdCoinReward:
        case RewardSource::DictionaryMasterReward: return "Level";
        case RewardSource::LevelProgressionReward: return "LevelFinish";
        default: return {};
    }
}

bool RewardDialogUI::IsRewardedVideoReady() {
    if (isRewardedVideoReady) return isRewardedVideoReady();
    return Ads::AdsManager::Instance() && Ads::AdsManager::IsRewardedVideoLoaded();
}

// ---------------------------------------------------------------- opening

void RewardDialogUI::Initialize(const Data::RewardList& list, RewardSource source) {
    rewards = list;
    rewardSource = source;
}

void RewardDialogUI::OnEnable() {
    coins = hints = shuffles = reveals = themeId = tickets = -1;
    for (BoxView& box : boxes) box.node->SetActive(true);
    claimButton->SetInteractable(true);
    SubscribeToVideos();
    UiSounds::PlaySound(kOpenSound);

    rewardedMultiplier = MultiplierFor(rewardSource);
    multiplierPicture->SetSprite(MultiplierSprite(rewardedMultiplier));
    try {
        ReadRewards();
    } catch (const std::invalid_argument& error) {
        // A broken list still shows what it could read; the player is not left without a dialog.
        Printer::Print(error.what(), Palette::Coral);
    }
    title->text = TitleFor(rewardSource);
    LayOutBoxes();
    ReportScreen(OpeningScreenName(rewardSource));

    if (coins > 0 && rewardSource != RewardSource::AdCoinReward && IsRewardedVideoReady()) {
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

void RewardDialogUI::ReadRewards() {
    auto debug = [](const char* label, int amount) {
        Printer::Print(std::string("REWARD ") + label + std::to_string(amount), Palette::Sun);
    };
    for (const auto& [type, amount] : rewards) {
        switch (type) {
            case RewardType::Coin:
                coins = amount;
                debug("Coins: ", amount);
                break;
            case RewardType::Hint:
                hints = amount;
                debug("ExtraHints: ", amount);
                break;
            case RewardType::Shuffle:
                shuffles = amount;
                debug("ExtraShuffle: ", amount);
                break;
            case RewardType::Reveal:
                reveals = amount;
                debug("ExtraReveals: ", amount);
                break;
            case RewardType::Theme:
                themeId = amount;
                debug("ThemeId: ", amount);
                break;
            case RewardType::Ticket:
                tickets = amount;
                debug("Tickets: ", amount);
                break;
            default:
                throw std::invalid_argument("REWARD unknown reward type " + std::to_string(static_cast<int>(type)));
        }
    }
}

void RewardDialogUI::LayOutBoxes() {
    const int values[kBoxKinds] = {coins, hints, shuffles, reveals, themeId, tickets};
    shownBoxes.clear();
    for (int i = 0; i < kBoxKinds; ++i) {
        if (values[i] > 0)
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
        box.amount->text = std::string(shownBoxes[i] == Box::Coin ? "" : "x") + std::to_string(values[kind]);
    }
    if (coinShine) {
        const Node* coinBox = boxes[static_cast<int>(Box::Coin)].node;
        coinShine->SetActive(coins > 0);
        coinShine->sizeDelta = Vec2{look.side, look.side} * kShineSpan;
        coinShine->SetCanvasPosition(coinBox->CanvasPosition());
    }
    if (themeId > 0) ShowTheme();
}

void RewardDialogUI::ShowTheme() {
    BoxView& box = boxes[static_cast<int>(Box::Theme)];
    const Data::Theme* theme = nullptr;
    if (auto* data = Data::DataManager::Instance()) theme = data->GetThemeNameById(themeId);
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
    coins = Utils::SaturatingMultiply(coins, rewardedMultiplier);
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
    box.amount->text = std::to_string(coins);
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
    Grant();
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->RewardClaimed();
    UiSounds::PlayButtonClick();
    ReportScreen(ClosingScreenName(rewardSource));
    DialogKit::CloseDialog(fader);
}

void RewardDialogUI::GrantUnclaimed() {
    if (claimed || rewards.empty()) return;
    claimed = true;
    const bool neverShown = coins < 0 && hints < 0 && shuffles < 0 && reveals < 0 && themeId < 0 && tickets < 0;
    if (neverShown) {
        try {
            ReadRewards();
        } catch (const std::invalid_argument& error) {
            Printer::Print(error.what(), Palette::Coral);
        }
    }
    if (videoFinishedPending) HandleVideoFinished();
    auto* data = Data::DataManager::Instance();
    if (!data) return;
    Printer::Print("REWARD granted as the game closes, unclaimed");
    if (coins > 0) {
        data->AddCoins(coins);
        ReportEarned("coin", coins, rewardSource);
    }
    if (themeId > 0) data->AddThemeIdToAvailableThemes(themeId);
    if (hints > 0) data->AddHintCount(hints);
    if (shuffles > 0) data->AddShuffleCount(shuffles);
    if (reveals > 0) data->AddRevealCount(reveals);
    if (tickets > 0) data->IncreaseTickets(tickets, false);
}

void RewardDialogUI::Grant() {
    auto* data = Data::DataManager::Instance();
    if (coins > 0) {
        // The header credits the coins as they leave the box.
        Node* from = boxes[static_cast<int>(Box::Coin)].node;
        if (auto* header = HeaderCanvasManager::Instance())
            header->AnimateReceivedCoins(from, coins, nullptr);
        else if (data)
            data->AddCoins(coins);
        ReportEarned("coin", coins, rewardSource);
    }
    if (!data) return;
    if (themeId > 0) {
        data->AddThemeIdToAvailableThemes(themeId);
        if (auto* hub = Logic::GameEventPublisher::Instance()) hub->ThemeChanged(themeId, true);
    }
    if (hints > 0) {
        data->AddHintCount(hints);
        ReportEarned("hint", hints, rewardSource);
    }
    if (shuffles > 0) {
        data->AddShuffleCount(shuffles);
        ReportEarned("shuffle", shuffles, rewardSource);
    }
    if (reveals > 0) {
        data->AddRevealCount(reveals);
        ReportEarned("reveal", reveals, rewardSource);
    }
    if (tickets > 0) {
        data->IncreaseTickets(tickets, true);
        ReportEarned("ticket", tickets, rewardSource);
    }
}

}  // namespace Core::Ui
