/*
 * Runs the band above the board: the topic title, the word slots and the swiped letters. Level
 * events from the hub drive the title and the slide-in, while the board's callbacks reach the
 * slots through GenerateSlots, GreetCorrectLetterTextList and FlashSlotForHint. Slot work is
 * passed on to one SlotContainerManager, which SlotContainer() finds or makes on demand. A slot
 * missing for a word is logged and does not stop play.
 */
#include "ui/GameContentUI.h"

#include <algorithm>

#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/models/Level.h"
#include "core/models/Word.h"
#include "engine/core/Log.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/time/Tween.h"
#include "game/slots/SelectedWordUI.h"
#include "game/slots/SlotContainerManager.h"

using namespace Engine;

GameContentUI* GameContentUI::Instance() {
    return SingleInstance<GameContentUI>::Instance();
}

void GameContentUI::Awake() {
    // A second copy that fails to claim the instance leaves before it builds its own
    // SelectedWordUI.
    if (!SingleInstance<GameContentUI>::Claim(this)) return;
    if (!selectedWordUI) {
        // At the foot of the content band, just above the board.
        using GameSystem::Slot::UI::SelectedWordUI;
        // The y offset is half a chip plus the lift, measured from the bottom edge: a chip 100
        // high would sit at 50 + 8 = 58, leaving 8 units free below it.
        selectedWordUI = SelectedWordUI::Create(GetNode(), {0, SelectedWordUI::ChipHeight * 0.5f + SelectedWordLift});
        selectedWordUI->GetNode()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    }
}

void GameContentUI::OnEnable() {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelWillStartObservers.Subscribe(this, &GameContentUI::LevelWillStart);
        hub->NotifyOnLevelStartedObservers.Subscribe(this, &GameContentUI::LevelStarted);
        // Set only when a hub was there, so OnDisable undoes just the subscriptions that were
        // really made.
        subscribed = true;
    }
}

void GameContentUI::OnDisable() {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelWillStartObservers.Unsubscribe(this, &GameContentUI::LevelWillStart);
        hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &GameContentUI::LevelStarted);
    }
}

void GameContentUI::LevelWillStart(const Core::Models::Level& level) {
    if (topicText) {
        // Upper case follows the current language's culture because the rules differ; Turkish, for
        // one, turns i into a dotted capital.
        topicText->text = Core::Localization::LanguageManager::GetCultureInfo().ToUpper(level.topic);
        // MakeTitleTextFadeOut takes this alpha down to 0, so without the reset the next title
        // would stay invisible.
        topicText->color.a = 1.0f;
    }
}

void GameContentUI::LevelStarted(const Core::Models::Level&) {
    if (group) group->alpha = 1.0f;
    StartRoutine(SlideIn());
}

Routine GameContentUI::SlideIn() {
    Node* n = GetNode();
    Vec2 home = n->anchoredPosition;
    n->anchoredPosition = home + Vec2{0, kReferenceHeight};
    co_await Wait(0.3f);
    TweenAnchorPos(n, home, 0.3f);
}

GameSystem::Slot::UI::SlotContainerManager* GameContentUI::SlotContainer() {
    using GameSystem::Slot::UI::SlotContainerManager;
    if (!slotArea) return nullptr;
    // Looking for an existing component first keeps repeated calls on the same container and its
    // slots.
    if (auto* container = slotArea->GetComponent<SlotContainerManager>()) return container;
    return slotArea->AddComponent<SlotContainerManager>();
}

void GameContentUI::GenerateSlots(const std::vector<Core::Models::Word>& words) {
    if (auto* container = SlotContainer()) container->Initialize(words);
}

void GameContentUI::GreetCorrectLetterTextList(std::vector<Node*> letterImages, int wordId,
                                               std::function<void()> finishAction) {
    auto* container = SlotContainer();
    try {
        // A missing container is thrown as the same error as a missing slot, so both cases share
        // the recovery below.
        if (!container) throw GameSystem::Slot::UI::MissingSlotReferenceError(wordId);
        // The images and the finish action are passed without std::move because the catch block
        // still needs them if this call throws.
        container->SlideSelectedLetterBoxesAnimated(letterImages, wordId, finishAction);
    } catch (const GameSystem::Slot::UI::MissingSlotReferenceError& error) {
        // The board waits for its finish action to go on playing: the letters leave and it
        // still comes, when they would have landed.
        Log::Error(std::string("GreetCorrectLetterTextList: ") + error.what());
        for (Node* image : letterImages)
            if (image) image->Destroy();
        // An empty list counts as one letter, so the finish action still comes after a landing
        // time and not for zero letters.
        const int letters = std::max(1, static_cast<int>(letterImages.size()));
        MakeSequence(GetNode()).AppendInterval(LandingTime(letters)).AppendCallback(std::move(finishAction));
    }
}

void GameContentUI::FlashSlotForHint(int wordId, int letterIndex) {
    try {
        if (auto* container = SlotContainer()) container->FlashSlotForHint(wordId, letterIndex);
    } catch (const GameSystem::Slot::UI::MissingSlotReferenceError& error) {
        // Nothing waits for the flash to end, so logging is enough here, unlike in the letter
        // flight above.
        Log::Error(std::string("FlashSlotForHint: ") + error.what());
    }
}

void GameContentUI::MakeWordSlotsDisappear() {
    if (auto* container = SlotContainer()) container->MakeWordSlotsDisappear();
}

void GameContentUI::TurnWordSlotsIntoCircles() {
    if (auto* container = SlotContainer()) container->TurnWordSlotsIntoCircles();
}

void GameContentUI::MakeWordSlotsFlyToBrainImage() {
    if (auto* container = SlotContainer()) container->MakeWordSlotsFlyToBrainImage();
}

void GameContentUI::MakeTitleTextFadeOut() {
    if (topicText) TweenFade(topicText, 0.0f, 0.2f);
}
