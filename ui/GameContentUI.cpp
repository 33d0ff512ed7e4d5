#include "ui/GameContentUI.h"

#include "core/localization/LanguageManager.h"
#include "core/logic/GameEventPublisher.h"
#include "core/models/Level.h"
#include "core/models/Word.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "engine/text/Utf8.h"
#include "engine/time/Tween.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"

using namespace Engine;

GameContentUI* GameContentUI::Instance() { return SingleInstance<GameContentUI>::Instance(); }

void GameContentUI::Awake() { SingleInstance<GameContentUI>::Claim(this); }

void GameContentUI::OnEnable() {
    if (auto* hub = Core::Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelWillStartObservers.Subscribe(this, &GameContentUI::LevelWillStart);
        hub->NotifyOnLevelStartedObservers.Subscribe(this, &GameContentUI::LevelStarted);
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
        topicText->text = Core::Localization::LanguageManager::GetCultureInfo().ToUpper(level.topic);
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

// Until the word-slot view lands, each word shows as a row of letter tiles that fill when found.
void GameContentUI::GenerateSlots(const std::vector<Core::Models::Word>& words) {
    if (!slotArea) return;
    for (size_t i = 0; i < slotArea->ChildCount(); ++i) slotArea->Child(i)->Destroy();
    slotWords.clear();
    slotTexts.clear();
    revealed.clear();
    float rowHeight = 76;
    float y = (static_cast<float>(words.size()) - 1) * rowHeight * 0.5f;
    for (const auto& w : words) {
        auto* panel = UiKit::MakePanel(slotArea, "Slot" + std::to_string(w.id), {0, y},
                                       {static_cast<float>(Engine::Utf8::CodePointCount(w.word)) * 56 + 40, 64},
                                       Color::Hex(0xFFFFFF, 0.18f), 20);
        auto* label = UiKit::MakeLabel(panel->GetNode(), "Letters", "", 44, Color::White());
        slotWords.push_back(w.word);
        slotTexts.push_back(label);
        revealed.push_back(w.isSolved ? 1 : 0);
        if (w.isSolved) label->text = w.word;
        y -= rowHeight;
    }
}

void GameContentUI::GreetCorrectLetterTextList(std::vector<Node*> letterImages, int wordId,
                                               std::function<void()> finishAction) {
    StartRoutine(FlyLetters(std::move(letterImages), wordId, std::move(finishAction)));
}

Routine GameContentUI::FlyLetters(std::vector<Node*> letterImages, int wordId, std::function<void()> finishAction) {
    Node* target = nullptr;
    if (wordId >= 0 && wordId < static_cast<int>(slotTexts.size())) target = slotTexts[wordId]->GetNode();
    std::vector<Ref<Node>> flying(letterImages.begin(), letterImages.end());
    for (size_t i = 0; i < flying.size(); ++i) {
        if (Node* n = flying[i].Get(); n && target) {
            Vec2 to = target->WorldPosition();
            TweenMove(n, to, 0.4f).SetDelay(static_cast<float>(i) * 0.03f).SetEase(Ease::InOutQuad);
        }
    }
    co_await Wait(LandingTime(static_cast<int>(std::max<size_t>(flying.size(), 1))));
    for (auto& r : flying)
        if (Node* n = r.Get()) n->Destroy();
    if (wordId >= 0 && wordId < static_cast<int>(slotTexts.size())) {
        slotTexts[wordId]->text = slotWords[wordId];
        TweenScale(slotTexts[wordId]->GetNode(), 1.15f, 0.1f).OnComplete([t = Ref<Text>(slotTexts[wordId])] {
            if (t) TweenScale(t->GetNode(), 1.0f, 0.15f);
        });
    }
    if (finishAction) finishAction();
}

void GameContentUI::FlashSlotForHint(int, int) {}

void GameContentUI::MakeTitleTextFadeOut() {
    if (topicText) TweenFade(topicText, 0.0f, 0.2f);
}
