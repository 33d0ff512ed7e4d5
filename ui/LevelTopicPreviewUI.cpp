/*
 * Shows the topic of the coming level and then hands over to the game canvas. CreateCanvas builds
 * the screen with its words invisible; the level-start event fills in the texts and starts the
 * Animate routine, which times the show and calls ShowGameCanvas at its end. The component must be
 * subscribed before that event is sent, or the show does not start.
 */
#include "ui/LevelTopicPreviewUI.h"

#include "core/audio/AudioManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/models/Level.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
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
    // A soft shade behind the words keeps them readable on the brightest theme sky.
    UiKit::MakePanel(canvas, "Shade", {0, 130}, {1020, 560}, Color::Hex(0x1B1040, 0.42f), 80);
    Node* textNode = UiKit::MakeNode(canvas, "TopicText", {0, 80}, {980, 400});
    // This inner group covers the topic, pill and underline but not the shade, which stays up
    // while the words fade.
    auto* group = textNode->AddComponent<FadeGroup>();
    auto* text = textNode->AddComponent<Text>();
    text->font = FontStyle::Bold;
    text->fontSize = 120;
    text->wrap = true;
    text->bestFit = true;
    text->minFontSize = 60;
    text->color = Color::White();
    // Which puzzle this is, on a soft pill above the topic; it fades and grows with the topic.
    Image* pill = UiKit::MakePanel(textNode, "LevelPill", {0, 250}, {420, 96}, Color(1, 1, 1, 0.22f), 48);
    Text* levelLabel = UiKit::MakeLabel(pill->GetNode(), "LevelLabel", "", 52, Color::White());
    levelLabel->GetNode()->Stretch();
    Image* underline = UiKit::MakePanel(textNode, "Underline", {0, -175}, {240, 14}, Palette::Sun, 7);
    (void)underline;
    auto* view = canvas->AddComponent<LevelTopicPreviewUI>();
    view->levelTopicText = text;
    view->levelLabelText = levelLabel;
    view->textGroup = group;
    group->alpha = 0;
    return canvas;
}

// For example, 14 characters hold for 1.5 s and 25 for 0.08 * 25 = 2 s.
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
    // The publisher may have been missing in OnEnable, so the flag tells whether there is anything
    // to undo.
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance())
        hub->NotifyOnLevelWillStartObservers.Unsubscribe(this, &LevelTopicPreviewUI::AnimateLevelTopicPreview);
}

void LevelTopicPreviewUI::AnimateLevelTopicPreview(const Core::Models::Level& level) {
    // A second announcement during the show is ignored, so one run gives one hand-over.
    if (running.IsRunning()) return;
    // Capital letters depend on the language: Turkish turns i into a dotted capital.
    std::string topic = Core::Localization::LanguageManager::GetCultureInfo().ToUpper(level.topic);
    levelTopicText->text = topic;
    if (levelLabelText) {
        auto* gm = Core::Logic::GameManager::Instance();
        bool daily = gm && gm->IsDailyPuzzle();
        // The shown number is the id plus one, so id 3 reads as 4. Without a game manager the
        // label takes the numbered form.
        levelLabelText->text = daily ? Core::Localization::StringService::Get(Core::Enums::StringKeys::GUNLUK_BULMACA)
                                     : Core::Localization::StringService::Get(Core::Enums::StringKeys::BULMACA) + " " +
                                           std::to_string(level.levelId + 1);
    }
    textGroup->alpha = 0;
    // Code points are counted, not bytes, so a letter stored in two bytes counts once.
    float hold = HoldTime(static_cast<int>(Engine::Utf8::CodePointCount(topic)));
    running = StartRoutine(Animate(hold));
}

// The tweens run alongside and the waits set the pace: 0.35 s of delay, 0.16 s up to 1.2, 0.25 s
// back to 1, the hold, and 0.2 s of fade. A 1.5 s hold makes 2.46 s in all.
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
    // As long as the fade, so the game canvas is called up after the words are gone.
    co_await Wait(0.2f);
    if (auto* gm = Core::Logic::GameManager::Instance()) gm->ShowGameCanvas();
}
