/*
 * Guides the player through the words of a tutorial board, one after another, under a dark
 * overlay. The node waits inactive, already subscribed, until a level starts; then the overlay
 * fades in and the first word is lit, traced and perhaps named in a bubble. Each solved word
 * clears the hand and bubble and runs HighlightNextWord again, until the board says the tutorial
 * is finished. The handle sequence holds the current step, so an event can cancel it before
 * starting the next. Finishing fades out and then destroys the node, while quitting destroys it
 * directly.
 */
#include "ui/tutorial/TutorialManager.h"

#include <algorithm>

#include "core/data/DataManager.h"
#include "core/localization/StringService.h"
#include "core/logic/GameEventPublisher.h"
#include "core/utils/VokarinUtils.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "ui/UiKit.h"
#include "ui/dialogs/BubbleRoom.h"
#include "ui/dialogs/PointerArt.h"
#include "ui/tutorial/TutorialFingerAnimator.h"
#include "ui/tutorial/TutorialKit.h"

using namespace Engine;
using GameSystem::UI::Board::GameBoardUI;
using GameSystem::UI::LetterBox::LetterBoxUi;

namespace Core::Ui {

namespace {

constexpr Color kDark = Color::Hex(0x1B1240, 0.72f);

}  // namespace

Node* TutorialManager::CreateTemplate(Node* parent) {
    Node* root = Node::Create("TutorialCanvas", parent);
    root->Stretch();
    auto* group = root->AddComponent<FadeGroup>();
    // Swipes go to the board and taps to the header underneath; the overlay only dims.
    group->blocksRaycasts = false;

    Node* dark = Node::Create("DarkLayer", root);
    dark->Stretch();
    auto* darkImage = dark->AddComponent<Image>();
    darkImage->color = kDark;
    darkImage->raycastTarget = false;

    Text* text = nullptr;
    Node* body = nullptr;
    Node* bubble = PointerArt::MakeBubble(root, &text, &body);
    auto* bubbleGroup = bubble->AddComponent<FadeGroup>();
    bubbleGroup->blocksRaycasts = false;

    auto* view = root->AddComponent<TutorialManager>();
    view->group = group;
    view->darkLayerImage = darkImage;
    view->messageBubble = bubble;
    view->messageBubbleFadeGroup = bubbleGroup;
    view->messageBubbleText = text;
    view->fingerAnimator = root->AddComponent<TutorialFingerAnimator>();
    TutorialKit::AddFinger(root, "Finger", view->fingerAnimator);
    view->fwFingerAnimator = root->AddComponent<TutorialFingerAnimatorForFallingWords>();
    TutorialKit::AddFinger(root, "FallingWordsFinger", view->fwFingerAnimator);
    // Needs the group and the bubble's group set above, and a claim made in Awake.
    view->Prepare();
    return root;
}

TutorialManager* TutorialManager::Instance() {
    return SingleInstance<TutorialManager>::Instance();
}

void TutorialManager::Awake() {
    // Level 0 started again while the last overlay is still fading: one guide at a time.
    if (TutorialManager* existing = Instance(); existing && existing != this) {
        GetNode()->Destroy();
        return;
    }
    SingleInstance<TutorialManager>::Claim(this);
    // Stays false on a rejected duplicate, so Prepare returns early and never subscribes it to the
    // level events.
    claimed = true;
}

// Hides the guide and subscribes it at once, because LevelStarted is what makes the inactive node
// active again.
void TutorialManager::Prepare() {
    if (!claimed) return;
    GetNode()->SetSortingOverride(kLayer, kOrder);
    group->alpha = 0.0f;
    messageBubbleFadeGroup->alpha = 0.0f;
    GetNode()->SetActive(false);
    Subscribe();
}

// Covers a removal from outside as well as the class's own endings; after those, Unsubscribe finds
// its flag cleared and does nothing.
void TutorialManager::OnDestroy() {
    Unsubscribe();
    sequence.Stop();
    overlayFade.Kill();
    darkFade.Kill();
    bubbleFade.Kill();
}

void TutorialManager::Subscribe() {
    if (subscribed) return;
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelStartedObservers.Subscribe(this, &TutorialManager::LevelStarted);
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &TutorialManager::LevelQuited);
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &TutorialManager::LevelFinished);
    hub->NotifyOnWordSolvedObservers.Subscribe(this, &TutorialManager::WordSolved);
    subscribed = true;
}

// The flag is cleared even when the hub has already gone, since there is then nothing left to
// unsubscribe from.
void TutorialManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelStartedObservers.Unsubscribe(this, &TutorialManager::LevelStarted);
    hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &TutorialManager::LevelQuited);
    hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &TutorialManager::LevelFinished);
    hub->NotifyOnWordSolvedObservers.Unsubscribe(this, &TutorialManager::WordSolved);
}

// ---------------------------------------------------------------- events

void TutorialManager::LevelStarted(const Models::Level&) {
    if (finishing) return;
    GetNode()->SetActive(true);
    group->alpha = 0.0f;
    sequence.Stop();
    sequence = StartRoutine(StartSequence());
}

Routine TutorialManager::StartSequence() {
    co_await Wait(kStartWait);
    overlayFade = TweenFade(group, 1.0f, kOverlayFadeIn);
    co_await Wait(kOverlayFadeIn);
    // The handle passes to the next step, so a word solved from now on cancels the highlighting
    // through sequence.
    sequence = StartRoutine(HighlightNextWord());
}

// The old bubble and hand must go first: HighlightNextWord pauses before it lights the next word,
// and they would otherwise keep pointing at the solved one. Stopping sequence drops a highlight
// that has not yet appeared.
void TutorialManager::WordSolved() {
    if (finishing) return;
    HideBubble();
    StopFingers();
    sequence.Stop();
    sequence = StartRoutine(HighlightNextWord());
}

void TutorialManager::LevelFinished(const Models::Level&) {
    FinishTutorial();
}

// Needs no finishing check: if the closing fade is under way, stopping sequence cancels
// RemoveLater and the node is destroyed here instead.
void TutorialManager::LevelQuited() {
    Unsubscribe();
    sequence.Stop();
    StopFingers();
    GetNode()->Destroy();
}

// ---------------------------------------------------------------- the guide

Routine TutorialManager::HighlightNextWord() {
    GameBoardUI* board = GameBoardUI::Instance();
    if (!board) co_return;
    // Counted before the pause, and later decides the bubble's wording.
    const int unsolved = static_cast<int>(board->GetUnsolvedWords().size());
    if (board->IsTutorialFinished()) {
        // FinishTutorial puts the removal routine into sequence, so this one has to return
        // straight away.
        FinishTutorial();
        co_return;
    }
    // The last word is found without the dark: the player has the hang of it by now.
    if (board->IsLastWordOnTutorial()) darkFade = TweenFade(darkLayerImage, 0.0f, kDarkLayerFadeOut);
    co_await Wait(kHighlightWait);

    const TutorialKit::Boxes boxes = TutorialKit::LightNextWord();
    if (boxes.empty()) co_return;
    TutorialKit::TraceWord(boxes, fingerAnimator, fwFingerAnimator);
    EnableMessageBubbleIfNecessary(boxes, unsolved);
}

// Names the word only while three or two words are unsolved; any other count hides the bubble. On
// a board of three words the first two therefore get a message, and the last has just the hand.
void TutorialManager::EnableMessageBubbleIfNecessary(const std::vector<LetterBoxUi*>& boxes, int unsolved) {
    const bool fallingWords = Data::DataManager::IsFallingWordsMechanics();
    Enums::StringKeys key;
    if (unsolved == 3) {
        key = Enums::StringKeys::PARMAGINLA_X_CIZ;
    } else if (unsolved == 2) {
        // On the fixed first board the second word lies backwards once the first has gone.
        key = fallingWords ? Enums::StringKeys::PARMAGINLA_X_CIZ : Enums::StringKeys::TERSTEN_X_CIZ;
    } else {
        HideBubble();
        return;
    }
    const std::string word = Utils::VokarinUtils::GetWord(boxes);
    messageBubbleText->text = Localization::StringService::Get(key, word);

    Vec2 tip;
    // Falling letters may be scattered, so the tip comes from all their positions. On a fixed
    // board it sits above the first letter, where the swipe starts: half the cell's height plus
    // the raise.
    if (fallingWords) {
        tip = Utils::VokarinUtils::GetBubblePosition(TutorialKit::CanvasPositions(boxes),
                                                     TutorialKit::CanvasHeight(boxes.front()->GetNode()), 1.0f);
    } else {
        const Node* first = boxes.front()->GetNode();
        tip = first->CanvasPosition() + Vec2{0.0f, TutorialKit::CanvasHeight(first) * 0.5f + kBubbleRaise};
    }
    // Raised over the word it names where the fixed offset would hide part of it.
    BubbleRoom::PlaceClear(messageBubble, messageBubble->Find("Body"), GetNode(), tip, BubbleRoom::CellRects(boxes));
    // Stops a fade still running from the previous word, so that this one starts from zero and
    // alone drives the alpha.
    bubbleFade.Kill();
    messageBubbleFadeGroup->alpha = 0.0f;
    bubbleFade = TweenFade(messageBubbleFadeGroup, 1.0f, kBubbleFadeIn);
}

void TutorialManager::HideBubble() {
    bubbleFade.Kill();
    messageBubbleFadeGroup->alpha = 0.0f;
}

void TutorialManager::StopFingers() {
    if (fingerAnimator) fingerAnimator->CleanAnimationLoop();
    if (fwFingerAnimator) fwFingerAnimator->CleanAnimationLoop();
}

// Reached from the finished level and from HighlightNextWord, and the flag lets only the first
// through. From then on LevelStarted and WordSolved are ignored, so neither can replace the
// removal routine in sequence.
void TutorialManager::FinishTutorial() {
    if (finishing) return;
    finishing = true;
    sequence.Stop();
    HideBubble();
    StopFingers();
    overlayFade.Kill();
    overlayFade = TweenFade(group, 0.0f, kFinishFade);
    sequence = StartRoutine(RemoveLater());
}

// The wait equals the fade's length. Unsubscribing before the node is destroyed keeps later events
// from reaching it.
Routine TutorialManager::RemoveLater() {
    co_await Wait(kFinishFade);
    Unsubscribe();
    GetNode()->Destroy();
}

}  // namespace Core::Ui
