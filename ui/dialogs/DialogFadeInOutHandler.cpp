/*
 * Drives a dialog's FadeGroup in when its node is enabled and out when it is asked to close, and
 * can also drop the node in from above. The group found or added in Awake is what both fades work
 * on. The fadingOut flag keeps a re-enable from starting a fade-in over a running fade-out.
 */
#include "ui/dialogs/DialogFadeInOutHandler.h"

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace Core::Ui {

void DialogFadeInOutHandler::Awake() {
    group = GetNode()->GetComponent<FadeGroup>();
    if (!group) group = GetNode()->AddComponent<FadeGroup>();
}

void DialogFadeInOutHandler::OnEnable() {
    if (!autoFadeIn || fadingOut) return;
    fade.Kill();
    group->alpha = 0.0f;
    group->interactable = true;
    group->blocksRaycasts = true;
    fade = TweenFade(group, 1.0f, fadeInDuration).SetEase(Ease::OutQuad);
}

void DialogFadeInOutHandler::DisableAfterFadeOut(std::function<void()> action) {
    if (fadingOut) return;
    fadingOut = true;
    group->interactable = false;
    StartRoutine(FadeOut(std::move(action)));
}

Routine DialogFadeInOutHandler::FadeOut(std::function<void()> action) {
    fade.Kill();
    fade = TweenFade(group, 0.0f, fadeOutDuration).SetEase(Ease::InQuad);
    co_await Wait(fadeOutDuration);
    if (action) action();
    if (!shouldDestroy) {
        // A dialog that is kept becomes usable again here: the next enable may fade it in and set
        // interactable back to true.
        fadingOut = false;
        co_return;
    }
    co_await Wait(kDestroyDelay);
    GetNode()->Destroy();
}

void DialogFadeInOutHandler::SlideFromTop() {
    Node* n = GetNode();
    // A slide asked again mid-way still ends where the first one would have.
    if (!slide.IsActive()) slideHome = n->anchoredPosition;
    // A node without a parent has no height to borrow, so the reference height stands in.
    float height = n->Parent() ? n->Parent()->Size().y : kReferenceHeight;
    slide.Kill();
    n->anchoredPosition = slideHome + Vec2{0.0f, height};
    slide = TweenAnchorPos(n, slideHome, kSlideDuration).SetEase(Ease::OutBack);
}

}  // namespace Core::Ui
