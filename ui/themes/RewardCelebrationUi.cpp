#include "ui/themes/RewardCelebrationUi.h"

#include <string>

#include "core/audio/AudioManager.h"
#include "core/data/DataManager.h"
#include "core/interfaces/IRewardCelebrationCallback.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/utils/SpriteService.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Text.h"
#include "engine/storage/Templates.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/header/HeaderCanvasManager.h"
#include "ui/progressmap/ProgressMapChests.h"

using namespace Engine;

namespace Core::Ui {

namespace {
RewardCelebrationUi* showing = nullptr;
constexpr const char* kTemplate = "RewardCelebrationDialog";
// The panel's own animation, start to the moment it hands back to the game.
constexpr float kStarSoundAt = 0.35f;
constexpr float kConfettiAt = 0.45f;
constexpr float kFinishAt = 3.6f;
constexpr float kCloseFade = 0.3f;
}  // namespace

void RewardCelebrationUi::RegisterTemplate() {
    Templates::Register(DialogController::TemplatePath(kTemplate), [](Node* parent) { return CreateTemplate(parent); });
}

Node* RewardCelebrationUi::Open(Interfaces::IRewardCelebrationCallback* listener) {
    auto* dialogs = DialogController::Instance();
    return dialogs ? dialogs->OpenRewardCelebrationDialog(listener) : nullptr;
}

bool RewardCelebrationUi::IsShowing() {
    return showing != nullptr;
}

Node* RewardCelebrationUi::CreateTemplate(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, kTemplate);
    auto* view = root->AddComponent<RewardCelebrationUi>();
    view->rootGroup = root->AddComponent<FadeGroup>();

    Node* white = UiKit::MakeStretched(root, "WhiteBackground");
    view->whiteBackground = white->AddComponent<Image>();
    view->whiteBackground->color = Color::Hex(0xFFF8EC, 0.0f);
    view->whiteBackground->raycastTarget = true;

    Node* panelNode = UiKit::MakeNode(root, "Panel", {0, 60}, {860, 1280});
    view->panel = panelNode;
    view->panelGroup = panelNode->AddComponent<FadeGroup>();
    view->panelGroup->alpha = 0;
    // Soft sun rays turning behind the card.
    view->rays = UiKit::MakeNode(panelNode, "Rays", {0, 90}, {1400, 1400});
    for (int i = 0; i < 12; ++i) {
        Node* ray = UiKit::MakeNode(view->rays, "Ray", {0, 0}, {120, 1400});
        ray->localRotation = static_cast<float>(i) * 15.0f;
        auto* image = ray->AddComponent<Image>();
        image->color = Palette::Sun.WithAlpha(0.16f);
        image->cornerRadius = 60;
    }
    UiKit::MakePanel(panelNode, "Shadow", {0, 70}, {640, 840}, Color::Hex(0x1B1040, 0.25f), 56);
    UiKit::MakePanel(panelNode, "Card", {0, 90}, {640, 840}, Color::White(), 56);
    view->preview = UiKit::MakeSprite(panelNode, "Preview", "", {0, 130}, {570, 740});
    view->preview->preserveAspect = false;

    auto ribbon = UiKit::MakePanel(panelNode, "Ribbon", {0, 540}, {700, 140}, Palette::Coral, 70);
    Text* title = UiKit::MakeLabel(ribbon->GetNode(), "Title",
                                   Localization::StringService::Get(Enums::StringKeys::YENI_TEMA), 66, Color::White());
    title->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    title->GetNode()->sizeDelta = {640, 120};

    Node* badge = UiKit::MakeNode(panelNode, "SectorBadge", {250, 430}, {170, 170});
    auto* badgeImage = badge->AddComponent<Image>();
    badgeImage->color = Palette::Sun;
    badgeImage->cornerRadius = 85;
    UiKit::MakePanel(badge, "Inner", {0, 0}, {140, 140}, Color::Hex(0xFFDD6E), 70);
    view->sectorText = UiKit::MakeLabel(badge, "SectorText", "", 70, Palette::Ink);
    view->sectorText->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->sectorText->GetNode()->sizeDelta = {150, 110};

    view->nameText = UiKit::MakeLabel(panelNode, "ThemeName", "", 70, Palette::Ink);
    view->nameText->GetNode()->anchoredPosition = {0, -420};
    view->nameText->GetNode()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    view->nameText->GetNode()->sizeDelta = {800, 110};

    Node* starNode = UiKit::MakeNode(panelNode, "Stars", {0, 90}, {700, 900});
    view->stars = starNode->AddComponent<ParticleEmitter>();
    view->stars->shape = EmitterShape::Rect;
    view->stars->startLifetime = {0.8f, 1.4f};
    view->stars->startSpeed = {40, 140};
    view->stars->startSize = {18, 34};
    view->stars->endSize = {2, 6};
    view->stars->startColor = Palette::Sun;
    view->stars->startColor2 = Color::White();
    view->stars->endColor = Palette::Sun.WithAlpha(0);
    view->stars->sprite = "Sprites/Ui/Star";

    Node* confettiNode = UiKit::MakeNode(root, "MiddleConfetti", {0, 200}, {40, 40});
    view->confetti = confettiNode->AddComponent<ParticleEmitter>();
    view->confetti->startLifetime = {1.6f, 2.4f};
    view->confetti->startSpeed = {700, 1300};
    view->confetti->angle = 90;
    view->confetti->angleSpread = 120;
    view->confetti->gravity = {0, -1300};
    view->confetti->drag = 0.6f;
    view->confetti->startSize = {18, 30};
    view->confetti->endSize = {16, 26};
    view->confetti->startRotation = {0, 360};
    view->confetti->angularVelocity = {-360, 360};
    view->confetti->look = ParticleLook::RoundedSquare;
    view->confetti->startColor = Palette::Coral;
    view->confetti->startColor2 = Palette::Mint;
    view->confetti->endColor = Palette::Sun;
    view->confetti->maxParticles = 200;
    return root;
}

void RewardCelebrationUi::Initialize(Interfaces::IRewardCelebrationCallback* callback) {
    listener = callback;
    if (auto* chests = IProgressMapChests::Current()) chests->HideChests();
}

void RewardCelebrationUi::OnEnable() {
    if (started) return;
    started = true;
    showing = this;
    auto* data = Data::DataManager::Instance();
    themeId = data ? data->GetThemeRewardIfEarned() : -1;
    if (themeId > 0 && data) {
        sectorText->text = std::to_string(data->GetThemeIndexById(themeId)) + ".";
        if (const Data::Theme* theme = data->GetThemeNameById(themeId)) {
            nameText->text = theme->GetName(Localization::LanguageManager::GetLanguage());
            preview->SetSprite(Utils::SpriteService::GetThemePreviewSprite(theme->image));
        }
    }
    if (auto* audio = Audio::AudioManager::Instance()) audio->PauseMusic();
    StartRoutine(Sequence());
}

Routine RewardCelebrationUi::Sequence() {
    if (listener) listener->CelebrationStarted();
    UiSounds::PlaySound("PremiumFinishedDrums");
    co_await Wait(kGrantDelay);
    Grant();
    TweenColor(whiteBackground, Color::Hex(0xFFF8EC, 0.94f), kWhiteFade);
    TweenFade(panelGroup, 1.0f, kPanelFade);
    StartRoutine(PanelAnimation());
    co_await Wait(kFanfareDelay);
    UiSounds::PlaySound("VictoryUnlock");
}

// "startAnimation": the card pops in, the rays turn and the stars twinkle; its events call back
// at their times.
Routine RewardCelebrationUi::PanelAnimation() {
    panel->localScale = {0.4f, 0.4f};
    TweenScale(panel, 1.0f, 0.45f).SetEase(Ease::OutBack);
    TweenRotate(rays, -40.0f, kFinishAt).SetEase(Ease::Linear);
    co_await Wait(kStarSoundAt);
    CelebrationPlayStarSound();
    stars->rateOverTime = 14;
    stars->looping = true;
    stars->Play();
    co_await Wait(kConfettiAt - kStarSoundAt);
    CelebrationStartMiddleConfetti();
    co_await Wait(kFinishAt - kConfettiAt);
    CelebrationFinished();
}

void RewardCelebrationUi::Grant() {
    if (granted) return;
    granted = true;
    if (themeId <= 0) return;
    if (auto* data = Data::DataManager::Instance()) data->AddThemeIdToAvailableThemes(themeId);
    if (auto* hub = Logic::GameEventPublisher::Instance()) hub->ThemeChanged(themeId, false);
}

void RewardCelebrationUi::GrantUnclaimed() {
    if (granted) return;
    auto* data = Data::DataManager::Instance();
    // Still in the queue: what it would grant is what the level earned.
    if (!started) themeId = data ? data->GetThemeRewardIfEarned() : -1;
    granted = true;
    if (themeId > 0 && data) data->AddThemeIdToAvailableThemes(themeId);
}

void RewardCelebrationUi::CelebrationPlayStarSound() {
    UiSounds::PlaySound("CelebrationStarFade");
}

void RewardCelebrationUi::CelebrationStartMiddleConfetti() {
    confetti->Emit(140);
}

void RewardCelebrationUi::CelebrationFinished() {
    if (finished) return;
    finished = true;
    stars->Stop();
    if (listener) listener->CelebrationFinished();
    if (auto* chests = IProgressMapChests::Current()) chests->ShowChests();
    TweenFade(rootGroup, 0.0f, kCloseFade).OnComplete([this] {
        GetNode()->SetActive(false);
        if (showing == this) showing = nullptr;
        if (auto* dialogs = DialogController::Instance()) dialogs->TurnOffCurrentDialog();
        if (auto* audio = Audio::AudioManager::Instance()) audio->ResumeMusic();
        GetNode()->Destroy();
    });
}

void RewardCelebrationUi::OnDestroy() {
    if (showing == this) showing = nullptr;
}

}  // namespace Core::Ui
