#include "ui/CanvasAnimator.h"

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"

namespace Core::Ui {

void CanvasAnimator::Awake() {
    group = GetNode()->GetComponent<Engine::FadeGroup>();
    if (!group) group = GetNode()->AddComponent<Engine::FadeGroup>();
    group->alpha = 0.0f;
    SetInputReceivers(false);
    layerOn = false;
    fadingOut = false;
}

void CanvasAnimator::SetInputReceivers(bool on) {
    group->interactable = on;
    group->blocksRaycasts = on;
}

void CanvasAnimator::EnableCanvas() {
    if (IsLayerOn()) return;
    // A fade-out still running is overtaken: the screen comes straight back.
    fade.Kill();
    fadingOut = false;
    layerOn = true;
    SetInputReceivers(true);
    group->alpha = 0.0f;
    fade = Engine::TweenFade(group, 1.0f, kFadeDuration).SetEase(Engine::Ease::Linear);
}

void CanvasAnimator::DisableCanvas() {
    if (!IsLayerOn()) return;
    fadingOut = true;
    fade.Kill();
    // Taps on a screen that is leaving would start things on a screen nobody sees any more.
    group->interactable = false;
    fade = Engine::TweenFade(group, 0.0f, kFadeDuration).SetEase(Engine::Ease::Linear).OnComplete([this] {
        fadingOut = false;
        layerOn = false;
        if (shouldDestroy) {
            GetNode()->Destroy();
            return;
        }
        SetInputReceivers(false);
    });
}

}  // namespace Core::Ui
