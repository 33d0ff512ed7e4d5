/*
 * Asks for a like or dislike after a finished level and reports the answer. Create builds the
 * question and the thanks panel, both invisible at first, and OnEnable subscribes to the level
 * events. A finished level starts ShowButtons after a delay; a tap sends the report and starts
 * ThankPlayer. Both routines share one handle, so hiding the buttons also cancels whichever is
 * under way.
 */
#include "ui/finish/LevelFeedbackHandler.h"

#include "core/analytics/AnalyticsSink.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;
using Core::Enums::StringKeys;
using Core::Localization::StringService;

LevelFeedbackHandler* LevelFeedbackHandler::Create(Node* parent, Vec2 position) {
    Node* root = UiKit::MakeNode(parent, "LevelFeedback", position, {900, 260});
    auto* handler = root->AddComponent<LevelFeedbackHandler>();

    Node* ask = UiKit::MakeStretched(root, "FeedbackButtons");
    handler->buttons = ask->AddComponent<FadeGroup>();
    Text* title =
        UiKit::MakeLabel(ask, "FeedbackTitle", StringService::Get(StringKeys::BEGENDIN_MI), 48, Color::White());
    // The title keeps the top 38 percent of the area, above the two buttons.
    title->GetNode()->SetAnchors({0, 0.62f}, {1, 1});
    auto like = UiKit::MakeChunkyButton(ask, "LikeButton", StringService::Get(StringKeys::BEGENDIM), {-215, -50},
                                        {400, 130}, Palette::Mint, Color::Hex(0x23A867), 46);
    auto dislike = UiKit::MakeChunkyButton(ask, "DislikeButton", StringService::Get(StringKeys::BEGENMEDIM), {215, -50},
                                           {400, 130}, Palette::Coral, Color::Hex(0xC93C41), 46);
    like.button->onClick.AddListener([handler] { handler->FeedbackTapped(true); });
    dislike.button->onClick.AddListener([handler] { handler->FeedbackTapped(false); });
    handler->likeButton = like.node;
    handler->dislikeButton = dislike.node;

    Image* heart = UiKit::MakePanel(root, "FeedbackThanks", {0, -20}, {420, 140}, Palette::Sun, 70);
    UiKit::MakeLabel(heart->GetNode(), "Label", "♥", 90, Color::White());
    handler->thanks = heart->GetNode()->AddComponent<FadeGroup>();
    handler->thanks->alpha = 0;
    handler->HideButtons();
    return handler;
}

void LevelFeedbackHandler::OnEnable() {
    // The language decides on the subscription here, so a change of language counts from the next
    // enable. The null check covers an enable that comes before Create has set buttons.
    if (Core::Localization::LanguageManager::GetLanguage() != Core::Enums::GameLanguage::Turkish) {
        if (buttons) HideButtons();
        return;
    }
    auto* hub = Core::Logic::GameEventPublisher::Instance();
    if (!hub || subscribed) return;
    hub->NotifyOnLevelWillStartObservers.Subscribe(this, &LevelFeedbackHandler::LevelWillStart);
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &LevelFeedbackHandler::LevelFinished);
    subscribed = true;
}

void LevelFeedbackHandler::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelWillStartObservers.Unsubscribe(this, &LevelFeedbackHandler::LevelWillStart);
        hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &LevelFeedbackHandler::LevelFinished);
    }
}

// Stopping the routine comes first: a ShowButtons still in its delay would otherwise bring the
// buttons back after they were hidden.
void LevelFeedbackHandler::HideButtons() {
    running.Stop();
    buttons->alpha = 0;
    buttons->interactable = false;
    buttons->blocksRaycasts = false;
    buttons->GetNode()->SetActive(false);
}

void LevelFeedbackHandler::LevelWillStart(const Core::Models::Level&) {
    HideButtons();
    thanks->alpha = 0;
}

void LevelFeedbackHandler::LevelFinished(const Core::Models::Level& level) {
    // Kept for the report, which is sent later, when the player taps.
    levelId = level.levelId;
    HideButtons();
    running = StartRoutine(ShowButtons());
}

// The buttons take taps as soon as the fade-in begins, not when it ends.
Routine LevelFeedbackHandler::ShowButtons() {
    co_await Wait(kShowDelay);
    buttons->GetNode()->SetActive(true);
    buttons->alpha = 0;
    TweenFade(buttons, 1.0f, kFade);
    buttons->interactable = true;
    buttons->blocksRaycasts = true;
}

// Goes by the node being active, so it stays true for the 0.4 s fade after a tap, while
// AreButtonsTappable is already false.
bool LevelFeedbackHandler::AreButtonsShown() const {
    return buttons->GetNode()->ActiveSelf();
}
bool LevelFeedbackHandler::AreButtonsTappable() const {
    return AreButtonsShown() && buttons->interactable;
}

void LevelFeedbackHandler::FeedbackTapped(bool liked) {
    // Lets one answer through per showing: the first tap clears the flag below, and ShowButtons
    // sets it again for the next finished level.
    if (!buttons->interactable) return;
    auto* gm = Core::Logic::GameManager::Instance();
    Core::Analytics::AnalyticsSink::Instance().Report(
        "LevelFeedback", {{"language", Core::Localization::LanguageManager::GetLanguageString()},
                          {"gameType", static_cast<int64_t>(gm ? static_cast<int>(gm->GetGameType()) : 0)},
                          {"levelId", static_cast<int64_t>(levelId)},
                          {"liked", liked}});
    buttons->interactable = false;
    buttons->blocksRaycasts = false;
    running.Stop();
    running = StartRoutine(ThankPlayer());
}

// From the tap, the buttons are gone at 0.4 s, the thanks panel starts to fade out at 0.4 + 1.9 =
// 2.3 s and is invisible at 2.7 s.
Routine LevelFeedbackHandler::ThankPlayer() {
    TweenFade(buttons, 0.0f, kFade);
    co_await Wait(kFade);
    buttons->GetNode()->SetActive(false);
    TweenFade(thanks, 1.0f, kFade);
    // The tween does not hold up the routine, so the wait covers the fade-in as well as the 1.5 s
    // hold.
    co_await Wait(kFade + kThanksHold);
    TweenFade(thanks, 0.0f, kFade);
}
