#include "ui/LevelTopicPreviewUI.h"

#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/models/Level.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "core/audio/AudioManager.h"
#include "engine/text/Utf8.h"
#include "engine/time/Tween.h"
#include "ui/CanvasAnimator.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

Node* LevelTopicPreviewUI::CreateCanvas(Node* parent) {
    Node* canvas = UiKit::MakeStretched(parent, "LevelTopicPreviewCanvas");
    canvas->AddComponent<FadeGroup>();
    canvas->AddComponent<Core::Ui::CanvasAnimator>()->shouldDestroy = true;
    Node* textNode = UiKit::MakeNode(canvas, "TopicText", {0, 80}, {980, 400});
    auto* group = textNode->AddComponent<FadeGroup>();
    auto* text = textNode->AddComponent<Text>();
    text->font = FontStyle::Bold;
    text->fontSize = 120;
    text->wrap = true;
    text->bestFit = true;
    text->minFontSize = 60;
    text->color = Color::White();
    auto* view = canvas->AddComponent<LevelTopicPreviewUI>();
    view->levelTopicText = text;
    view->textGroup = group;
    group->alpha = 0;
    return canvas;
}

float LevelTopicPreviewUI::HoldTime(int characterCount) {
    return characterCount < 15 ? 1.5f : 0.08f * static_cast<float>(characterCount);
}

// The screen is created right before the level's start is announced, so it listens from creation.
void LevelTopicPreviewUI::OnEnable() {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelWillStartObservers.Subscribe(this, &LevelTopicPreviewUI::AnimateLevelTopicPreview);
        subscribed = true;
    }
}

void LevelTopicPreviewUI::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnLevelWillStartObservers.Unsubscribe(this, &LevelTopicPreviewUI::AnimateLevelTopicPreview);
}

void LevelTopicPreviewUI::AnimateLevelTopicPreview(const Core::Models::Level& level) {
    if (running.IsRunning()) return;
    std::string topic = Core::Localization::LanguageManager::GetCultureInfo().ToUpper(level.topic);
    levelTopicText->text = topic;
    textGroup->alpha = 0;
    float hold = HoldTime(static_cast<int>(Engine::Utf8::CodePointCount(topic)));
    running = StartRoutine(Animate(hold));
}

Routine LevelTopicPreviewUI::Animate(float hold) {
    Node* textNode = levelTopicText->GetNode();
    co_await Wait(0.35f);
    if (auto* audio = Core::Audio::AudioManager::Instance()) audio->PlaySound("TopicPreview");
    TweenFade(textGroup, 1.0f, 0.2f);
    TweenScale(textNode, 1.2f, 0.16f);
    co_await Wait(0.16f);
    TweenScale(textNode, 1.0f, 0.25f);
    co_await Wait(0.25f);
    co_await Wait(hold);
    TweenFade(textGroup, 0.0f, 0.2f);
    co_await Wait(0.2f);
    if (auto* gm = Core::Logic::GameManager::Instance()) gm->ShowGameCanvas();
}
