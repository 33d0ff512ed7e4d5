#include "ui/FinishCanvasManager.h"

#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "core/audio/AudioManager.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

FinishCanvasManager* FinishCanvasManager::Create(Node* parent) {
    Node* root = UiKit::MakeStretched(parent, "FinishCanvas");
    auto* group = root->AddComponent<FadeGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    auto* shade = root->AddComponent<Image>();
    shade->color = Color::Hex(0x1B1240, 0.35f);
    shade->raycastTarget = true;

    Image* panel = UiKit::MakePanel(root, "GreetingPanel", {0, 80}, {860, 620}, Palette::Panel, 60);
    Image* band = UiKit::MakePanel(panel->GetNode(), "Band", {0, 240}, {860, 140}, Palette::Violet, 60);
    Text* title = UiKit::MakeLabel(band->GetNode(), "Title",
                                   Core::Localization::StringService::Get(Core::Enums::StringKeys::TEBRIKLER), 76,
                                   Color::White());
    title->GetNode()->sizeDelta = {-60, 0};
    Text* body = UiKit::MakeLabel(panel->GetNode(), "Body",
                                  Core::Localization::StringService::Get(Core::Enums::StringKeys::IYI_GIDIYORSUN), 60,
                                  Palette::Ink);
    body->GetNode()->SetAnchors({0, 0.35f}, {1, 0.7f});
    auto next = UiKit::MakeChunkyButton(panel->GetNode(), "NextLevelButton",
                                        Core::Localization::StringService::Get(Core::Enums::StringKeys::DEVAM_ET),
                                        {0, -190}, {560, 170}, Palette::Mint, Color::Hex(0x23A867), 70);

    auto* view = root->AddComponent<FinishCanvasManager>();
    view->group = group;
    view->panel = panel->GetNode();
    view->nextLevelButton = next.node;
    next.button->onClick.AddListener([view] { view->NextLevelButtonTapped(); });
    return view;
}

void FinishCanvasManager::OnEnable() {
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &FinishCanvasManager::LevelFinished);
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &FinishCanvasManager::LevelStarted);
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &FinishCanvasManager::LevelQuited);
    subscribed = true;
}

void FinishCanvasManager::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &FinishCanvasManager::LevelFinished);
    hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &FinishCanvasManager::LevelStarted);
    hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &FinishCanvasManager::LevelQuited);
}

void FinishCanvasManager::LevelFinished(const Core::Models::Level&) {
    running.Stop();
    running = StartRoutine(ShowFinish());
}

Routine FinishCanvasManager::ShowFinish() {
    co_await Wait(kAppearDelay);
    if (auto* audio = Core::Audio::AudioManager::Instance()) audio->PlaySound("BravoGreeting");
    panel->localScale = {0.6f, 0.6f};
    TweenScale(panel, 1.0f, 0.45f).SetEase(Ease::OutBack);
    TweenFade(group, 1.0f, 0.3f);
    co_await Wait(0.3f);
    group->blocksRaycasts = true;
    group->interactable = true;
    waitingForTap = true;
}

void FinishCanvasManager::NextLevelButtonTapped() {
    if (!waitingForTap) return;
    waitingForTap = false;
    if (auto* audio = Core::Audio::AudioManager::Instance()) audio->PlaySound("FinishNextButton");
    Hide();
    if (auto* gm = Core::Logic::GameManager::Instance()) gm->LoadNextLevel(true);
}

void FinishCanvasManager::Hide() {
    running.Stop();
    group->blocksRaycasts = false;
    group->interactable = false;
    TweenFade(group, 0.0f, 0.25f);
}

void FinishCanvasManager::LevelStarted(const Core::Models::Level&) {
    waitingForTap = false;
    Hide();
}

void FinishCanvasManager::LevelQuited() {
    waitingForTap = false;
    Hide();
}
