/*
 * Dims the level with an overlay and helps in two steps, driven by the next button and by level
 * events. CreateTemplate builds the parts, hands them to the component and calls Prepare, which
 * subscribes and fades in the topic bubble. The button then gives the title back its own sorting
 * and, after a short wait, has one word lit, traced and named in a second bubble. A solved word or
 * a finished level fades everything out before the node goes; quitting removes it at once. One
 * routine handle, sequence, carries both the board step and the removal, so starting either means
 * stopping the other first.
 */
#include "ui/tutorial/LightTutorialManager.h"

#include <algorithm>
#include <cmath>

#include "core/analytics/AnalyticsSink.h"
#include "core/data/DataManager.h"
#include "core/localization/LanguageManager.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "core/logic/GameEventPublisher.h"
#include "core/logic/GameManager.h"
#include "core/utils/VokarinUtils.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/SingleInstance.h"
#include "engine/scene/Text.h"
#include "game/board/GameBoardUI.h"
#include "game/letterbox/LetterBoxUi.h"
#include "ui/GameContentUI.h"
#include "ui/Palette.h"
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

constexpr Color kDark = Color::Hex(0x1B1240, 0.55f);
constexpr Vec2 kNextButtonSize{360, 120};

// Starts a bubble at zero alpha, so it stays unseen until its own fade-in runs, whatever the
// overlay's alpha is by then.
FadeGroup* QuietGroup(Node* node) {
    auto* group = node->AddComponent<FadeGroup>();
    group->alpha = 0.0f;
    return group;
}

}  // namespace

Node* LightTutorialManager::CreateTemplate(Node* parent) {
    Node* root = Node::Create("LightTutorialCanvas", parent);
    root->Stretch();
    auto* group = root->AddComponent<FadeGroup>();

    Node* dark = Node::Create("DarkLayer", root);
    dark->Stretch();
    auto* darkImage = dark->AddComponent<Image>();
    darkImage->color = kDark;
    // The board under it still takes swipes: any word found ends the help.
    darkImage->raycastTarget = false;

    Text* topicText = nullptr;
    Node* topicBody = nullptr;
    Node* topicBubble = PointerArt::MakeBubble(root, &topicText, &topicBody, true);
    topicBubble->SetName("TopicMessageBubble");
    topicText->GetNode()->AddComponent<Localization::StringSetter>(
        Enums::StringKeys::BULMACANIN_KONUSUNU_UNUTMAMALISIN);
    auto next = UiKit::MakeChunkyButton(topicBody, "LightTutorialNextButton",
                                        Localization::StringService::Get(Enums::StringKeys::DEVAM_ET), {0, 0},
                                        kNextButtonSize, Palette::Mint, Color::Hex(0x23A867), 54);
    next.node->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // Measured from the body's bottom edge: half the button's height plus a gap of 24, so y = -(60
    // + 24) = -84 and the button hangs below the bubble's body.
    next.node->anchoredPosition = {0, -kNextButtonSize.y * 0.5f - 24};
    next.label->GetNode()->AddComponent<Localization::StringSetter>(Enums::StringKeys::DEVAM_ET);

    Text* boardText = nullptr;
    Node* boardBody = nullptr;
    Node* boardBubble = PointerArt::MakeBubble(root, &boardText, &boardBody);
    boardBubble->SetName("BoardMessageBubble");

    auto* view = root->AddComponent<LightTutorialManager>();
    view->group = group;
    view->nextButton = next.button;
    view->topicMessageBubble = topicBubble;
    view->topicMessageBubbleFadeGroup = QuietGroup(topicBubble);
    view->topicMessageBubbleText = topicText;
    view->boardMessageBubble = boardBubble;
    view->boardMessageBubbleCanvasGroup = QuietGroup(boardBubble);
    // This bubble sits over the board while the player swipes, so it must let touches through. The
    // topic bubble keeps blocking them, since it carries the next button.
    view->boardMessageBubbleCanvasGroup->blocksRaycasts = false;
    view->boardMessageBubbleText = boardText;
    view->fingerAnimator = root->AddComponent<TutorialFingerAnimator>();
    TutorialKit::AddFinger(root, "Finger", view->fingerAnimator);
    view->fwFingerAnimator = root->AddComponent<TutorialFingerAnimatorForFallingWords>();
    TutorialKit::AddFinger(root, "FallingWordsFinger", view->fwFingerAnimator);

    // The listener holds a Ref, not a bare pointer, so a tap that arrives after the component is
    // gone does nothing.
    Ref<LightTutorialManager> ref(view);
    next.button->onClick.AddListener([ref] {
        if (ref) ref->NextButtonTapped();
    });
    // Has to come last: Prepare uses the group, the button and the topic bubble assigned above.
    view->Prepare();
    return root;
}

LightTutorialManager* LightTutorialManager::Instance() {
    return SingleInstance<LightTutorialManager>::Instance();
}

// One overlay at a time. A second one destroys its own node and leaves claimed false, and that
// flag is what keeps OnEnable from reporting it and Prepare from subscribing it or lifting the
// title.
void LightTutorialManager::Awake() {
    if (LightTutorialManager* existing = Instance(); existing && existing != this) {
        GetNode()->Destroy();
        return;
    }
    SingleInstance<LightTutorialManager>::Claim(this);
    claimed = true;
}

// Reports once per instance, however often the node is enabled again. The level is sent as -1 when
// there is no game manager or no current level.
void LightTutorialManager::OnEnable() {
    if (!claimed || reported) return;
    reported = true;
    auto* gm = Logic::GameManager::Instance();
    Analytics::AnalyticsSink::Instance().Report(
        "lightTutorialSeen",
        {{"language", Localization::LanguageManager::GetLanguageString()},
         {"level", static_cast<int64_t>(gm && gm->currentLevel ? gm->currentLevel->levelId : -1)}});
}

void LightTutorialManager::Prepare() {
    if (!claimed) return;
    GetNode()->SetSortingOverride(kLayer, kOrder);
    group->alpha = 0.0f;
    Subscribe();
    ShowTopicBubble();
}

// Also runs after LevelQuited and RemoveLater, which have done part of this already. The
// subscribed flag and the emptied title reference turn the repeats into no-ops, and a removal from
// elsewhere still restores the title.
void LightTutorialManager::OnDestroy() {
    Unsubscribe();
    sequence.Stop();
    overlayFade.Kill();
    topicFade.Kill();
    boardFade.Kill();
    ReleaseTitle();
}

// The flag is set only once a hub was there to subscribe to, so a call made without one can be
// repeated later.
void LightTutorialManager::Subscribe() {
    if (subscribed) return;
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelQuitObservers.Subscribe(this, &LightTutorialManager::LevelQuited);
    hub->NotifyOnLevelFinishedObservers.Subscribe(this, &LightTutorialManager::LevelFinished);
    hub->NotifyOnWordSolvedObservers.Subscribe(this, &LightTutorialManager::WordSolved);
    subscribed = true;
}

void LightTutorialManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    auto* hub = Logic::GameEventPublisher::Instance();
    if (!hub) return;
    hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &LightTutorialManager::LevelQuited);
    hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &LightTutorialManager::LevelFinished);
    hub->NotifyOnWordSolvedObservers.Unsubscribe(this, &LightTutorialManager::WordSolved);
}

// ---------------------------------------------------------------- the topic first

void LightTutorialManager::ShowTopicBubble() {
    auto* content = GameContentUI::Instance();
    Node* title = content && content->topicText ? content->topicText->GetNode() : nullptr;
    if (title) {
        // The title shows through the dark, above the overlay.
        liftedTitle = title;
        // The title's own sorting has to be read before it is overridden below; ReleaseTitle puts
        // back exactly these values.
        titleHadOverride = title->HasSortingOverride();
        titleLayer = title->SortingLayer();
        titleOrder = title->SortingOrder();
        title->SetSortingOverride(kLayer, kTitleOrder);
        // The bubble points up at the title from beneath. For a title 80 high the tip lies 40 + 20
        // = 60 units under the title's position. Without a title this placing is skipped, but the
        // bubble and its button still appear.
        const Vec2 tip = title->CanvasPosition() - Vec2{0.0f, TutorialKit::CanvasHeight(title) * 0.5f + kBubbleGap};
        PointerArt::PlaceBubble(topicMessageBubble, topicMessageBubble->Find("Body"), GetNode(), tip);
    }
    nextButton->SetInteractable(true);
    overlayFade = TweenFade(group, 1.0f, kOverlayFadeIn);
    topicFade = TweenFade(topicMessageBubbleFadeGroup, 1.0f, kBubbleFadeIn);
}

// Undoes the lift from ShowTopicBubble: the former override if the title had one, otherwise none.
// The reference is emptied first, so the several ways of ending the help can each call this and
// only the first has an effect. A title already gone is left alone.
void LightTutorialManager::ReleaseTitle() {
    Node* title = liftedTitle.Get();
    liftedTitle.Reset();
    if (!title) return;
    if (titleHadOverride)
        title->SetSortingOverride(titleLayer, titleOrder);
    else
        title->ClearSortingOverride();
}

// Moves from the topic to the board. The button is switched off at once, so a double tap cannot
// start the board step twice, and a tap during the closing fade is ignored.
void LightTutorialManager::NextButtonTapped() {
    if (!nextButton->IsInteractable() || finishing) return;
    nextButton->SetInteractable(false);
    // The fade-in may still be running on a quick tap; it is stopped so that two fades do not pull
    // at the same alpha.
    topicFade.Kill();
    topicFade = TweenFade(topicMessageBubbleFadeGroup, 0.0f, kTopicBubbleFadeOut);
    ReleaseTitle();
    sequence.Stop();
    // The wait is 0.25 s and the topic bubble's fade-out 0.3 s, so the board step begins just
    // before that bubble has quite gone.
    sequence = StartRoutine(ShowBoardLater());
}

// ---------------------------------------------------------------- then one word on the board

Routine LightTutorialManager::ShowBoardLater() {
    co_await Wait(kBoardWait);
    ShowBoardWord();
}

void LightTutorialManager::ShowBoardWord() {
    const TutorialKit::Boxes boxes = TutorialKit::LightNextWord();
    // With no word to light, neither hand nor bubble appears, and the overlay stays until a level
    // event ends it.
    if (boxes.empty()) return;
    TutorialKit::TraceWord(boxes, fingerAnimator, fwFingerAnimator);

    const Node* first = boxes.front()->GetNode();
    boardMessageBubbleText->text =
        Localization::StringService::Get(Enums::StringKeys::PARMAGINLA_X_CIZ, Utils::VokarinUtils::GetWord(boxes));
    Vec2 tip;
    // On a falling-words board the letters need not lie in a line, so the tip is worked out from
    // all their positions rather than from one middle letter.
    if (Data::DataManager::IsFallingWordsMechanics()) {
        tip = Utils::VokarinUtils::GetBubblePosition(TutorialKit::CanvasPositions(boxes),
                                                     TutorialKit::CanvasHeight(first), 1.0f);
    } else {
        // Rounds down to an index that is always valid here: five letters give 2, the exact
        // middle, and four letters also give 2, the third one. The tip then sits half a cell plus
        // 20 units above that letter.
        const Node* middle = boxes[static_cast<size_t>(std::floor(boxes.size() * 0.5))]->GetNode();
        tip = middle->CanvasPosition() + Vec2{0.0f, TutorialKit::CanvasHeight(middle) * 0.5f + kBubbleGap};
    }
    // Raised over the word it names where the fixed offset would hide part of it.
    BubbleRoom::PlaceClear(boardMessageBubble, boardMessageBubble->Find("Body"), GetNode(), tip,
                           BubbleRoom::CellRects(boxes));
    boardFade = TweenFade(boardMessageBubbleCanvasGroup, 1.0f, kBubbleFadeIn);
}

// ---------------------------------------------------------------- the end

void LightTutorialManager::WordSolved() {
    if (auto* board = GameBoardUI::Instance()) board->RevertBackToNormalLetterBoxUi();
    topicFade.Kill();
    topicMessageBubbleFadeGroup->alpha = 0.0f;
    Finish();
}

void LightTutorialManager::LevelFinished(const Models::Level&) {
    Finish();
}

// Leaves without a fade. It works during the closing fade too: stopping sequence cancels the
// pending RemoveLater, so the node is destroyed from here instead.
void LightTutorialManager::LevelQuited() {
    Unsubscribe();
    sequence.Stop();
    StopFingers();
    ReleaseTitle();
    GetNode()->Destroy();
}

void LightTutorialManager::StopFingers() {
    if (fingerAnimator) fingerAnimator->CleanAnimationLoop();
    if (fwFingerAnimator) fwFingerAnimator->CleanAnimationLoop();
}

// The common ending for a solved word and a finished level; the finishing flag lets only the first
// call through. The board step is stopped before the fingers, so it cannot start them again behind
// the fade. The event subscriptions last until RemoveLater, which keeps LevelQuited able to cut
// the fade short.
void LightTutorialManager::Finish() {
    if (finishing) return;
    finishing = true;
    sequence.Stop();
    StopFingers();
    ReleaseTitle();
    nextButton->SetInteractable(false);
    overlayFade.Kill();
    overlayFade = TweenFade(group, 0.0f, kFinishFade);
    sequence = StartRoutine(RemoveLater());
}

// Waits exactly as long as the overlay's fade-out, so the node goes when it has become
// transparent.
Routine LightTutorialManager::RemoveLater() {
    co_await Wait(kFinishFade);
    Unsubscribe();
    GetNode()->Destroy();
}

}  // namespace Core::Ui
