/*
 * Shows a one-off instruction that points at a target node, in one of two forms. For power-ups,
 * Initialize only stores the arguments; OnEnable then lifts the target above the dark layer and
 * points at it, either with a bouncing arrow and a text panel or with a finger and a bubble. For
 * the progress map's chest, Initialize places a bare bubble itself and OnEnable does nothing. The
 * routines run while animating is true, and closing marks the point after which taps, events and
 * enables are ignored. Every way of closing passes through CleanUp, which gives the target its own
 * sorting back.
 */
#include "ui/dialogs/InstructionDialogUI.h"

#include <algorithm>

#include "core/abtesting/RemoteConfigHandler.h"
#include "core/localization/StringService.h"
#include "core/localization/StringSetter.h"
#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Button.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "ui/Palette.h"
#include "ui/UiKit.h"
#include "ui/dialogs/BubbleRoom.h"
#include "ui/dialogs/DarkLayerResizer.h"
#include "ui/dialogs/DialogController.h"
#include "ui/dialogs/DialogFadeInOutHandler.h"
#include "ui/dialogs/DialogKit.h"
#include "ui/dialogs/PointerArt.h"
#include "ui/dialogs/UiSounds.h"
#include "ui/progressmap/ProgressMapChests.h"

using namespace Engine;
using Core::Enums::PowerUpType;
using Core::Localization::StringService;

namespace Core::Ui {

namespace {

constexpr Vec2 kPanelSize{840, 460};
constexpr Vec2 kArrowSize{140, 175};

// The scale from the target's units to the screen root's: what a footer button's height is
// multiplied by before it is added to a position.
float RootScale(const Node* node) {
    const Node* root = node;
    while (root->Parent()) root = root->Parent();
    // The climb ends at the node without a parent, so a node that is itself the root gives its own
    // scale. The node must not be null.
    return root->LossyScale().y;
}

Node* MakePanel(Node* parent, Text** text, Button** done) {
    Node* panel = UiKit::MakeNode(parent, "InstructionPanel", {0, -60}, kPanelSize);
    UiKit::MakePanel(panel, "Shadow", {0, -16}, kPanelSize + Vec2{16, 8}, Color::Hex(0x12082E, 0.18f), 64);
    UiKit::MakePanel(panel, "Lip", {0, -9}, kPanelSize, Color::Hex(0xC9BEF5), 56);
    auto* card = UiKit::MakePanel(panel, "Card", {0, 0}, kPanelSize, Palette::Panel, 56);
    // Without this, a tap on the card would fall through to the dark layer, whose button closes
    // the dialog.
    card->raycastTarget = true;
    UiKit::MakePanel(panel, "Shine", {0, kPanelSize.y * 0.5f - 22}, {kPanelSize.x - 120, 16}, Palette::PanelShade, 8);

    // A gold star badge riding on the card's top edge.
    Node* badge = UiKit::MakeNode(panel, "Badge", {0, kPanelSize.y * 0.5f}, {132, 132});
    UiKit::MakePanel(badge, "Lip", {0, -7}, {132, 132}, Color::Hex(0x5634D0), 66);
    UiKit::MakePanel(badge, "Disc", {0, 0}, {132, 132}, Palette::Violet, 66);
    UiKit::MakeSprite(badge, "Star", "Sprites/Ui/Star", {0, 2}, {86, 86});

    *text = UiKit::MakeLabel(panel, "InstructionText", "...", 56, Palette::Ink);
    (*text)->wrap = true;
    Node* textNode = (*text)->GetNode();
    textNode->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The text box covers y from -50 to 150. The button below reaches up to -70 and the badge
    // above reaches down to 164, so a taller box soon runs into one of them.
    textNode->sizeDelta = {kPanelSize.x - 110, 200};
    textNode->anchoredPosition = {0, 50};

    auto button = UiKit::MakeChunkyButton(panel, "DoneButton", StringService::Get(Enums::StringKeys::TAMAM), {0, -136},
                                          {380, 132}, Palette::Mint, Color::Hex(0x23A867), 62);
    button.label->GetNode()->AddComponent<Localization::StringSetter>(Enums::StringKeys::TAMAM);
    *done = button.button;
    return panel;
}

}  // namespace

Node* InstructionDialogUI::CreateTemplate(Node* parent) {
    Node* root = Node::Create("InstructionDialog", parent);
    root->Stretch();
    root->AddComponent<FadeGroup>();
    auto* fader = root->AddComponent<DialogFadeInOutHandler>();
    fader->shouldDestroy = true;
    auto* view = root->AddComponent<InstructionDialogUI>();
    view->fader = fader;

    Node* dark = Node::Create("DarkLayer", root);
    dark->Stretch();
    auto* darkImage = dark->AddComponent<Image>();
    darkImage->color = Color::Hex(0x1B1240, 0.66f);
    // Stops every tap on the screen below, except on the lifted target drawn above it.
    darkImage->raycastTarget = true;
    dark->AddComponent<DarkLayerResizer>();
    // A tap anywhere on the dim area counts as a tap on the done button. Tint and press scale are
    // switched off so that the full-screen layer does not visibly react.
    view->darkLayerButton = dark->AddComponent<Button>();
    view->darkLayerButton->tintEnabled = false;
    view->darkLayerButton->pressScale = 1.0f;

    view->instructionPanelTransform = MakePanel(root, &view->instructionText, &view->doneButton);

    view->arrowTransform = UiKit::MakeNode(root, "Arrow", {0, 0}, kArrowSize);
    // The arrow's point is its position.
    view->arrowTransform->pivot = {0.5f, 0.03f};
    view->arrowTransform->AddComponent<Image>("Sprites/Instruction/Arrow")->preserveAspect = true;

    view->messageBubbleTransform = PointerArt::MakeBubble(root, &view->messageBubbleText, &view->messageBubbleBody);

    view->fingerTransform = PointerArt::MakeFinger(root);
    // PointerArt::MakeFinger has to put a FadeGroup and an Animator on the finger node:
    // PointWithFinger and ShowFingerLater use both without a check.
    view->fingerGroup = view->fingerTransform->GetComponent<FadeGroup>();
    view->fingerAnimator = view->fingerTransform->GetComponent<Animator>();
    view->fingerTransform->SetActive(false);

    Ref<InstructionDialogUI> ref(view);
    view->doneButton->onClick.AddListener([ref] {
        if (ref) ref->DoneButtonTapped();
    });
    view->darkLayerButton->onClick.AddListener([ref] {
        if (ref) ref->DoneButtonTapped();
    });
    return root;
}

// ---------------------------------------------------------------- setup

void InstructionDialogUI::SetArguments(Node* target, const std::string& message, PowerUpType type,
                                       bool isRelatedToPowerUps) {
    // Has to be called before the dialog is enabled, because OnEnable shows nothing for a power-up
    // until the arguments are stored.
    Initialize(target, message, type, isRelatedToPowerUps);
}

void InstructionDialogUI::Initialize(Node* target, const std::string& instructionText, PowerUpType type,
                                     bool isRelatedToPowerUps) {
    // The power-up form is only recorded here. The dialog may wait in the queue, so the target's
    // position and whether it still exists are worked out when it is shown.
    if (isRelatedToPowerUps) {
        fingerTransform->SetActive(true);
        targetTransform = target;
        instruction = instructionText;
        powerUpType = type;
        isInitialized = true;
        return;
    }
    // The progress map's chest: a bare bubble over the chest, nothing lifted, no sound.
    if (auto* chests = IProgressMapChests::Current()) chests->ShowChests();
    // From here on isInitialized stays false, so OnEnable returns early and leaves this bubble as
    // it is placed now.
    instructionPanelTransform->SetActive(false);
    arrowTransform->SetActive(false);
    fingerTransform->SetActive(false);
    messageBubbleText->text = instructionText;
    if (target) {
        // Half the target's height in canvas units, so the bubble's tip lands that far above the
        // target's position. Without a target the bubble keeps the place it was built with.
        const float h = 0.5f * target->Size().y * RootScale(target);
        PlaceBubble(target->CanvasPosition() + Vec2{0.0f, h});
    }
}

// ---------------------------------------------------------------- shown

void InstructionDialogUI::OnEnable() {
    if (!isInitialized || closing) return;
    ShowForPowerUp();
}

void InstructionDialogUI::ShowForPowerUp() {
    animating = false;
    fingerPositionMin = {0, 0};
    fingerPositionMax = {0, 0};
    instructionText->text = "...";
    // Subscribed before the target is checked; if the target turns out to be gone, DismissAtOnce
    // takes the subscriptions back.
    Subscribe();
    if (powerUpType != PowerUpType::Rewarded) UiSounds::PlaySound(kInstructionSound);

    Node* target = targetTransform.Get();
    if (!target || !target->ActiveInHierarchy()) {
        // Queued while a level was still running and shown after it: its button is gone, and a
        // bubble that only that button can close would hold the screen for good.
        DismissAtOnce();
        return;
    }
    LiftTarget(target);

    if (Node* child = target->FindDeep(kHighlightChild)) {
        if (auto* image = child->GetComponent<Image>()) {
            // The highlight is switched on but fully transparent, so the first pulse fades it in
            // instead of popping. CleanUp and the end of PulseHighlight switch it off again.
            highlightImage = image;
            child->SetActive(true);
            image->SetEnabled(true);
            image->color.a = 0.0f;
        }
    }

    const float s = RootScale(target);
    // A target 200 units high under a root scale of 0.5 gives h = 50: half the height, turned into
    // canvas units.
    const float h = 0.5f * target->Size().y * s;
    switch (powerUpType) {
        case PowerUpType::Dictionary:
        case PowerUpType::Rewarded:
            PointWithArrow(h, s);
            break;
        case PowerUpType::Hint:
        case PowerUpType::Shuffle:
        case PowerUpType::Reveal:
            PointWithFinger(h);
            break;
    }
    // Has to come after the switch: PulseHighlight runs only while animating is true, and the two
    // pointing methods are what set it.
    if (highlightImage) highlightLoop = StartRoutine(PulseHighlight());
}

void InstructionDialogUI::PointWithArrow(float h, float s) {
    messageBubbleTransform->SetActive(false);
    fingerTransform->SetActive(false);
    const Vec2 at = targetTransform->CanvasPosition();
    // In spite of their names these two fields are the arrow's low and high ends. The raises are
    // in the target's units and need the scale s, while h already includes it.
    fingerPositionMin = at + Vec2{0.0f, h + kArrowLowRaise * s};
    fingerPositionMax = at + Vec2{0.0f, h + kArrowHighRaise * s};
    arrowTransform->SetActive(true);
    arrowTransform->SetCanvasPosition(fingerPositionMax);
    instructionPanelTransform->SetActive(true);
    instructionText->text = instruction;
    animating = true;
    arrowLoop = StartRoutine(BounceArrow());
}

void InstructionDialogUI::PointWithFinger(float h) {
    instructionPanelTransform->SetActive(false);
    arrowTransform->SetActive(false);
    doneButton->GetNode()->SetActive(false);
    // Only the lifted button closes this one: the player has to try the power-up.
    darkLayerButton->interactable = false;
    messageBubbleTransform->SetActive(true);
    messageBubbleText->text = instruction;
    // The finger is placed right away but stays invisible until ShowFingerLater fades it in.
    fingerGroup->alpha = 0.0f;
    const Vec2 at = targetTransform->CanvasPosition();
    PlaceBubbleClearOfPlay(at + Vec2{0.0f, h});
    // Right of and below the target's position by the same share of its half height, so the finger
    // follows the button's size.
    fingerTransform->SetCanvasPosition(at + Vec2{kFingerOffset * h, -kFingerOffset * h});
    animating = true;
    fingerDelay = StartRoutine(ShowFingerLater());
}

void InstructionDialogUI::PlaceBubble(Vec2 canvasTip) {
    PointerArt::PlaceBubble(messageBubbleTransform, messageBubbleBody, GetNode(), canvasTip);
}

void InstructionDialogUI::PlaceBubbleClearOfPlay(Vec2 canvasTip) {
    // Right over a footer button the bubble would hide the board's bottom rows: it rises, tail
    // still pointing down at the button's side of the screen, to the first gap the board and the
    // slots leave.
    BubbleRoom::PlaceClear(messageBubbleTransform, messageBubbleBody, GetNode(), canvasTip,
                           BubbleRoom::PlayAreaRects());
}

void InstructionDialogUI::LiftTarget(Node* target) {
    // The target's own sorting is saved for DropTarget. Lifting twice without a drop between would
    // save the lifted values as the original ones, and the target would stay on top for good.
    targetHadOverride = target->HasSortingOverride();
    targetLayer = target->SortingLayer();
    targetOrder = target->SortingOrder();
    // Drawn above the dialog, its touch areas are also the top-most ones, so a tap on it goes
    // through the dark layer.
    target->SetSortingOverride(kTargetLayer, kTargetOrder);
}

void InstructionDialogUI::DropTarget() {
    Node* target = targetTransform.Get();
    if (!target) return;
    // A target that had no override gets it cleared, not set to the saved numbers, so that it
    // follows its parent's sorting again.
    if (targetHadOverride)
        target->SetSortingOverride(targetLayer, targetOrder);
    else
        target->ClearSortingOverride();
}

Routine InstructionDialogUI::BounceArrow() {
    Node* arrow = arrowTransform;
    // The tween works in the arrow's own units; the ends were worked out on the canvas.
    arrow->SetCanvasPosition(fingerPositionMin);
    // Placing the arrow at each end and reading anchoredPosition back converts canvas points to
    // the arrow's own units. The high end is measured last, so the arrow is left there and the
    // first move goes down.
    const Vec2 low = arrow->anchoredPosition;
    arrow->SetCanvasPosition(fingerPositionMax);
    const Vec2 high = arrow->anchoredPosition;
    while (animating) {
        arrowMove = TweenAnchorPos(arrow, low, kArrowMoveDuration).SetEase(Ease::InOutSine);
        co_await Wait(kArrowStepWait);
        // Closing may clear the flag during the wait, so it is tested again before the next move
        // starts. That flag is what ends this loop; CleanUp does not stop it by its handle.
        if (!animating) break;
        arrowMove = TweenAnchorPos(arrow, high, kArrowMoveDuration).SetEase(Ease::InOutSine);
        co_await Wait(kArrowStepWait);
    }
}

Routine InstructionDialogUI::PulseHighlight() {
    while (animating && highlightImage) {
        highlightFade = TweenFade(highlightImage.Get(), 1.0f, kHighlightFadeDuration).SetEase(Ease::InOutSine);
        co_await Wait(kHighlightStepWait);
        // The image can disappear or be reset during the wait, so both conditions are checked
        // again before it is used.
        if (!animating || !highlightImage) break;
        highlightFade = TweenFade(highlightImage.Get(), 0.0f, kHighlightFadeDuration).SetEase(Ease::InOutSine);
        co_await Wait(kHighlightStepWait);
    }
    if (Image* image = highlightImage.Get()) {
        highlightFade.Kill();
        image->color.a = 0.0f;
        image->GetNode()->SetActive(false);
    }
}

Routine InstructionDialogUI::ShowFingerLater() {
    co_await Wait(kFingerDelay);
    if (closing) co_return;
    // The target was lifted out of the dialog's sorting, so the finger needs an override in the
    // same layer to be ordered against it.
    fingerTransform->SetSortingOverride(kTargetLayer, kFingerOrder);
    fingerFade = TweenFade(fingerGroup, 1.0f, kFingerFadeDuration);
    fingerAnimator->SetTrigger(kStartAnimation);
    // Remembers that the start trigger was sent, so that CleanUp sends the stop trigger only to a
    // finger that is running.
    fingerShowing = true;
}

// ---------------------------------------------------------------- closing

void InstructionDialogUI::PowerUpButtonTapped(PowerUpType type) {
    // The tap on the lifted button arrives here as an event. For power-ups other than the
    // dictionary it closes the dialog just as the done button would.
    if (closing) return;
    if (type != PowerUpType::Dictionary) {
        DoneButtonTapped();
        return;
    }
    // The dictionary button opens its own dialog: this one makes way at once, without a fade.
    DismissAtOnce();
}

void InstructionDialogUI::DismissAtOnce() {
    // Set before anything else, so that whatever the steps below set off finds the dialog already
    // closing. The controller is told directly, because without a fade no close action will do it.
    closing = true;
    animating = false;
    Unsubscribe();
    CleanUp();
    if (auto* controller = DialogController::Instance()) controller->TurnOffCurrentDialog();
    GetNode()->Destroy();
}

void InstructionDialogUI::LevelLeft() {
    if (closing) return;
    // Closes with the usual fade when the level ends under the dialog, but plays no click and
    // leaves the chest alone, since nobody tapped.
    closing = true;
    animating = false;
    Unsubscribe();
    CleanUp();
    DialogKit::CloseDialog(fader);
}

void InstructionDialogUI::DoneButtonTapped() {
    if (closing) return;
    closing = true;
    animating = false;
    // Runs before the fade, so the target drops back to its own layer at once. The event
    // subscriptions stay until OnDisable; events that come in before then return at the closing
    // check.
    CleanUp();
    UiSounds::PlayButtonClick();
    DialogKit::CloseDialog(fader);
    // The chest is restored as soon as the fade starts, not after it, and only for reward type B.
    if (Data::RemoteConfigHandler::GetChestRewardType() == Enums::ChestRewardType::B)
        if (auto* chests = IProgressMapChests::Current()) chests->RestoreChestAfterInstruction();
}

// May run more than once, for example on closing and again from OnDestroy: by then the refs are
// empty and fingerShowing is false, so the second run changes nothing.
void InstructionDialogUI::CleanUp() {
    fingerDelay.Stop();
    highlightLoop.Stop();
    highlightFade.Kill();
    if (Image* image = highlightImage.Get()) {
        image->color.a = 0.0f;
        image->GetNode()->SetActive(false);
    }
    highlightImage.Reset();
    // Must come before the reset below, because DropTarget reads the node from targetTransform.
    DropTarget();
    targetTransform.Reset();
    if (fingerShowing && fingerAnimator) fingerAnimator->SetTrigger(kStopAnimation);
    fingerShowing = false;
}

void InstructionDialogUI::OnDisable() {
    Unsubscribe();
}

void InstructionDialogUI::OnDestroy() {
    Unsubscribe();
    CleanUp();
}

void InstructionDialogUI::Subscribe() {
    if (subscribed) return;
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnPowerUpButtonTappedObservers.Subscribe(this, &InstructionDialogUI::PowerUpButtonTapped);
        hub->NotifyOnLevelQuitObservers.Subscribe(this, &InstructionDialogUI::LevelLeft);
        hub->NotifyOnLevelFinishedObservers.Subscribe(this, [this](const Models::Level&) { LevelLeft(); });
        // Set only when a publisher was there, so that a later enable can try again. While it is
        // set, another call adds no second set of observers.
        subscribed = true;
    }
}

void InstructionDialogUI::Unsubscribe() {
    if (!subscribed) return;
    // Cleared even if the publisher is already gone, which makes the repeated calls from closing,
    // OnDisable and OnDestroy harmless.
    subscribed = false;
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnPowerUpButtonTappedObservers.Unsubscribe(this, &InstructionDialogUI::PowerUpButtonTapped);
        hub->NotifyOnLevelQuitObservers.Unsubscribe(this, &InstructionDialogUI::LevelLeft);
        // This observer was added as a lambda, which cannot be named again, so it is removed by
        // its owner alone.
        hub->NotifyOnLevelFinishedObservers.Unsubscribe(this);
    }
}

}  // namespace Core::Ui
