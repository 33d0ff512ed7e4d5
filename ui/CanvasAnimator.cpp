#include "ui/CanvasAnimator.h"

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"

namespace Core::Ui {

void CanvasAnimator::Awake() {
    group = GetNode()->GetComponent<Engine::FadeGroup>();
    if (!group) group = GetNode()->AddComponent<Engine::FadeGroup>();
    // A screen that is off stays in the tree (its views keep listening) but draws nothing and
    // takes no touches.
    group->alpha = 0.0f;
    group->interactable = false;
    group->blocksRaycasts = false;
    layerOn = false;
}

void CanvasAnimator::EnableCanvas() {
    if (layerOn) return;
    layerOn = true;
    fade.Kill();
    group->interactable = true;
    group->blocksRaycasts = true;
    group->alpha = 0.0f;
    fade = Engine::TweenFade(group, 1.0f, kFadeDuration).SetEase(Engine::Ease::Linear);
}

void CanvasAnimator::DisableCanvas() {
    if (!layerOn) return;
    layerOn = false;
    fade.Kill();
    group->interactable = false;
    fade = Engine::TweenFade(group, 0.0f, kFadeDuration).SetEase(Engine::Ease::Linear).OnComplete([this] {
        if (shouldDestroy)
            GetNode()->Destroy();
        else
            group->blocksRaycasts = false;
    });
}

}  // namespace Core::Ui
