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
    const float a = 0.25f * boxWidth;
    return {a, -a};
}

float CanvasWidth(const Node* box) {
    return box->Size().x * box->LossyScale().x;
}

// Lands the hand at a spot: big, shrinking onto it while it fades in, then one press.
void Land(Node* finger, FadeGroup* group, Image* hand, Animator* animator, const char* sprite, Vec2 at,
          Tween& scaleTween, Tween& fadeTween) {
    finger->SetActive(true);
    finger->SetCanvasPosition(at);
    finger->localScale = {TutorialFingerAnimator::kLandScale, TutorialFingerAnimator::kLandScale};
    scaleTween = TweenScale(finger, 1.0f, TutorialFingerAnimator::kLandDuration);
    fadeTween = TweenFade(group, 1.0f, TutorialFingerAnimator::kFadeInDuration);
    if (hand) hand->SetSprite(sprite);
    if (animator) animator->SetTrigger(PointerArt::kStartAnimation);
}

void Hide(Node* finger, FadeGroup* group) {
    if (group) group->alpha = 0.0f;
    if (finger) finger->SetActive(false);
}

template <class T>
void SubscribeFinish(T* self, bool& subscribed) {
    if (subscribed) return;
    if (auto* hub = Logic::GameEventPublisher::Instance()) {
        hub->NotifyOnLevelFinishedObservers.Subscribe(self, &T::LevelFinished);
        subscribed = true;
    }
}

template <class T>
void UnsubscribeFinish(T* self, bool& subscribed) {
    if (!subscribed) return;
    subscribed = false;
    if (auto* hub = Logic::GameEventPublisher::Instance())
        hub->NotifyOnLevelFinishedObservers.Unsubscribe(self, &T::LevelFinished);
}

}  // namespace

// ---------------------------------------------------------------- straight runs

void TutorialFingerAnimator::Start() {
    SubscribeFinish(this, subscribed);
}

void TutorialFingerAnimator::OnDestroy() {
    UnsubscribeFinish(this, subscribed);
    KillTweens();
}

void TutorialFingerAnimator::InitializeFingerAnimation(LetterBoxUi* first, LetterBoxUi* last, int letterCount) {
    starter.Stop();
    startPosition = first ? first->GetNode() : nullptr;
    endPosition = last ? last->GetNode() : nullptr;
    durationMultiplier = letterCount;
    starter = StartRoutine(BeginLater());
}

Routine TutorialFingerAnimator::BeginLater() {
    co_await Wait(kStartDelay);
    // Above the dark layer and the lit letters alike.
    if (fingerTransform) fingerTransform->SetSortingOverride(DrawLayer::Dialogs, 0);
    stopAnimation = false;
    loop.Stop();
    KillTweens();
    loop = StartRoutine(Loop());
}

Routine TutorialFingerAnimator::Loop() {
    while (true) {
        Node* first = startPosition.Get();
        Node* last = endPosition.Get();
        if (!first || !last || !fingerTransform) co_return;
        const Vec2 offset = FingertipOffset(CanvasWidth(first));
        const Vec2 target = last->CanvasPosition() + offset;
        Land(fingerTransform, fingerGroup, handImage, fingerAnimator, hand1Sprite, first->CanvasPosition() + offset,
             scaleTween, fadeTween);
        co_await Wait(kPressWait);

        if (!startPosition || !endPosition) co_return;
        const float d = kMovePerLetter * static_cast<float>(durationMultiplier);
        moveTween = TweenMove(fingerTransform, target / kCanvasUnitsPerWorldUnit, d);
        co_await Wait(d + kRestWait);

        fadeTween = TweenFade(fingerGroup, kFadedAlpha, kFadeOutDuration);
        co_await Wait(kRestWait);
        if (stopAnimation) co_return;
    }
}

void TutorialFingerAnimator::CleanAnimationLoop() {
    stopAnimation = true;
    starter.Stop();
    loop.Stop();
    KillTweens();
    Hide(fingerTransform, fingerGroup);
}

void TutorialFingerAnimator::LevelFinished(const Models::Level&) {
    CleanAnimationLoop();
    if (fingerTransform) fingerTransform->Destroy();
    fingerTransform = nullptr;
    fingerGroup = nullptr;
    fingerAnimator = nullptr;
    handImage = nullptr;
}

void TutorialFingerAnimator::KillTweens() {
    scaleTween.Kill();
    fadeTween.Kill();
    moveTween.Kill();
}

// ---------------------------------------------------------------- falling words

void TutorialFingerAnimatorForFallingWords::Start() {
    SubscribeFinish(this, subscribed);
}

void TutorialFingerAnimatorForFallingWords::OnDestroy() {
    UnsubscribeFinish(this, subscribed);
    KillTweens();
}

void TutorialFingerAnimatorForFallingWords::InitializeFingerAnimation(const std::vector<Vec2>& positions,
                                                                      float boxWidth) {
    const Vec2 offset = FingertipOffset(boxWidth);
    letterPositionList.clear();
    for (Vec2 p : positions) letterPositionList.push_back(p + offset);
    starter.Stop();
    starter = StartRoutine(BeginLater());
}

Routine TutorialFingerAnimatorForFallingWords::BeginLater() {
    co_await Wait(TutorialFingerAnimator::kStartDelay);
    if (fingerTransform) fingerTransform->SetSortingOverride(DrawLayer::Dialogs, 0);
    stopAnimation = false;
    loop.Stop();
    KillTweens();
    loop = StartRoutine(Loop());
}

Routine TutorialFingerAnimatorForFallingWords::Loop() {
    while (true) {
        if (letterPositionList.empty() || !fingerTransform) co_return;
        Land(fingerTransform, fingerGroup, handImage, fingerAnimator, hand1Sprite, letterPositionList.front(),
             scaleTween, fadeTween);
        co_await Wait(TutorialFingerAnimator::kPressWait);

        path.Kill();
        path = MakeSequence(fingerTransform);
        for (Vec2 p : letterPositionList)
            path.Append(
                TweenMove(fingerTransform, p / kCanvasUnitsPerWorldUnit, kMovePerPosition).SetEase(Ease::InOutSine));
        co_await Wait(kMovePerPosition * static_cast<float>(letterPositionList.size()) +
                      TutorialFingerAnimator::kRestWait);

        fadeTween =
            TweenFade(fingerGroup, TutorialFingerAnimator::kFadedAlpha, TutorialFingerAnimator::kFadeOutDuration);
        co_await Wait(TutorialFingerAnimator::kRestWait);
        if (stopAnimation) co_return;
    }
}

void TutorialFingerAnimatorForFallingWords::CleanAnimationLoop() {
    stopAnimation = true;
    starter.Stop();
    loop.Stop();
    KillTweens();
    Hide(fingerTransform, fingerGroup);
}

void TutorialFingerAnimatorForFallingWords::LevelFinished(const Models::Level&) {
    CleanAnimationLoop();
    if (fingerTransform) fingerTransform->Destroy();
    fingerTransform = nullptr;
    fingerGroup = nullptr;
    fingerAnimator = nullptr;
    handImage = nullptr;
}

void TutorialFingerAnimatorForFallingWords::KillTweens() {
    scaleTween.Kill();
    fadeTween.Kill();
    path.Kill();
}

}  // namespace Core::Ui
