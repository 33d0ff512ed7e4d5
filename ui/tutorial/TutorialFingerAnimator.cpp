/*
 * Moves a hand over the letters of a word, again and again, to show the swipe. An initializer
 * stores the route and calls BeginSoon; after a short delay the base runs Loop, which awaits one
 * Pass after another until the route is gone or the animation is stopped. Each pass lands the
 * hand, slides it, lets it rest and fades it. The straight version follows two live nodes, while
 * the falling-words version walks a stored list of positions. CleanAnimationLoop hides the finger
 * for reuse, whereas LevelFinished destroys it.
 */
#include "ui/tutorial/TutorialFingerAnimator.h"

#include "core/logic/GameEventPublisher.h"
#include "engine/scene/Animator.h"
#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "game/letterbox/LetterBoxUi.h"
#include "ui/dialogs/PointerArt.h"

using namespace Engine;
using GameSystem::UI::LetterBox::LetterBoxUi;

namespace Core::Ui {

namespace {

// The hand sits a quarter of a cell right of and below the letter's centre, so the letter stays
// readable under the fingertip.
Vec2 FingertipOffset(float boxWidth) {
    // A cell 120 wide gives (30, -30); y grows upwards, so the minus sign moves the hand down.
    const float a = 0.25f * boxWidth;
    return {a, -a};
}

float CanvasWidth(const Node* box) {
    return box->Size().x * box->LossyScale().x;
}

}  // namespace

// ---------------------------------------------------------------- shared

void TutorialFingerBase::Start() {
    if (subscribed) return;
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelFinishedObservers.Subscribe(this, &TutorialFingerBase::LevelFinished);
        subscribed = true;
    }
}

void TutorialFingerBase::OnDestroy() {
    if (subscribed) {
        subscribed = false;
        if (auto* hub = Logic::GameEventPublisher::Instance())
            hub->NotifyOnLevelFinishedObservers.Unsubscribe(this, &TutorialFingerBase::LevelFinished);
    }
    KillTweens();
}

// Replaces a start still waiting, so two quick calls give one loop. A loop already running carries
// on through the delay and is stopped in BeginLater.
void TutorialFingerBase::BeginSoon() {
    starter.Stop();
    starter = StartRoutine(BeginLater());
}

Routine TutorialFingerBase::BeginLater() {
    co_await Wait(kStartDelay);
    // Above the dark layer and the lit letters alike.
    if (fingerTransform) fingerTransform->SetSortingOverride(DrawLayer::Dialogs, 0);
    // CleanAnimationLoop leaves this flag set, and Loop would end after a single pass if it were
    // not cleared here.
    stopAnimation = false;
    // The old loop goes before its tweens, and both before the new loop, so only one pass at a
    // time moves the finger.
    loop.Stop();
    KillTweens();
    loop = StartRoutine(Loop());
}

Routine TutorialFingerBase::Loop() {
    while (fingerTransform) {
        // Lives in this routine's frame, so the reference stays valid while Pass is suspended.
        bool goOn = true;
        co_await Pass(goOn);
        if (!goOn || stopAnimation) co_return;
    }
}

void TutorialFingerBase::Land(Vec2 at) {
    fingerTransform->SetActive(true);
    fingerTransform->SetCanvasPosition(at);
    fingerTransform->localScale = {kLandScale, kLandScale};
    scaleTween = TweenScale(fingerTransform, 1.0f, kLandDuration);
    fadeTween = TweenFade(fingerGroup, 1.0f, kFadeInDuration);
    if (handImage) handImage->SetSprite(hand1Sprite);
    if (fingerAnimator) fingerAnimator->SetTrigger(PointerArt::kStartAnimation);
}

void TutorialFingerBase::FadeOut() {
    fadeTween = TweenFade(fingerGroup, kFadedAlpha, kFadeOutDuration);
}

void TutorialFingerBase::KillTweens() {
    scaleTween.Kill();
    fadeTween.Kill();
}

// Safe to repeat, and callable when no loop runs. KillTweens is virtual, so the subclass's
// movement stops as well.
void TutorialFingerBase::CleanAnimationLoop() {
    stopAnimation = true;
    starter.Stop();
    loop.Stop();
    KillTweens();
    if (fingerGroup) fingerGroup->alpha = 0.0f;
    if (fingerTransform) fingerTransform->SetActive(false);
}

void TutorialFingerBase::LevelFinished(const Models::Level&) {
    CleanAnimationLoop();
    if (fingerTransform) fingerTransform->Destroy();
    // The cleared pointers are what later calls test: Loop ends at once and BeginLater and
    // CleanAnimationLoop skip the finger.
    fingerTransform = nullptr;
    fingerGroup = nullptr;
    fingerAnimator = nullptr;
    handImage = nullptr;
}

// ---------------------------------------------------------------- straight runs

void TutorialFingerAnimator::InitializeFingerAnimation(LetterBoxUi* first, LetterBoxUi* last, int letterCount) {
    startPosition = first ? first->GetNode() : nullptr;
    endPosition = last ? last->GetNode() : nullptr;
    durationMultiplier = letterCount;
    BeginSoon();
}

Routine TutorialFingerAnimator::Pass(bool& goOn) {
    Node* first = startPosition.Get();
    Node* last = endPosition.Get();
    if (!first || !last) {
        goOn = false;
        co_return;
    }
    const Vec2 offset = FingertipOffset(CanvasWidth(first));
    const Vec2 target = last->CanvasPosition() + offset;
    Land(first->CanvasPosition() + offset);
    co_await Wait(kPressWait);

    // A letter may have disappeared during the press, so both are checked again before sliding; a
    // missing one ends the loop for good.
    if (!startPosition || !endPosition) {
        goOn = false;
        co_return;
    }
    // Five letters take 5 * 0.15 = 0.75 s, so long words are traced at the same pace as short
    // ones. The wait below adds 0.4 s of rest at the last letter.
    const float d = kMovePerLetter * static_cast<float>(durationMultiplier);
    // Land places the hand in canvas units, but the move tween takes world units, hence the
    // division.
    moveTween = TweenMove(fingerTransform, target / kCanvasUnitsPerWorldUnit, d);
    co_await Wait(d + kRestWait);

    FadeOut();
    co_await Wait(kRestWait);
}

void TutorialFingerAnimator::KillTweens() {
    TutorialFingerBase::KillTweens();
    moveTween.Kill();
}

// ---------------------------------------------------------------- falling words

void TutorialFingerAnimatorForFallingWords::InitializeFingerAnimation(const std::vector<Vec2>& positions,
                                                                      float boxWidth) {
    const Vec2 offset = FingertipOffset(boxWidth);
    letterPositionList.clear();
    for (Vec2 p : positions) letterPositionList.push_back(p + offset);
    BeginSoon();
}

Routine TutorialFingerAnimatorForFallingWords::Pass(bool& goOn) {
    if (letterPositionList.empty()) {
        goOn = false;
        co_return;
    }
    Land(letterPositionList.front());
    co_await Wait(kPressWait);

    path.Kill();
    path = MakeSequence(fingerTransform);
    // The list includes the letter the hand already stands on, so the first leg is a 0.2 s hold.
    // Four letters make 4 * 0.2 = 0.8 s in all, matched by the wait below plus its rest.
    for (Vec2 p : letterPositionList)
        path.Append(
            TweenMove(fingerTransform, p / kCanvasUnitsPerWorldUnit, kMovePerPosition).SetEase(Ease::InOutSine));
    co_await Wait(kMovePerPosition * static_cast<float>(letterPositionList.size()) + kRestWait);

    FadeOut();
    co_await Wait(kRestWait);
}

void TutorialFingerAnimatorForFallingWords::KillTweens() {
    TutorialFingerBase::KillTweens();
    path.Kill();
}

}  // namespace Core::Ui
