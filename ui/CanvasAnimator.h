#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
}

namespace Core::Ui {

// Fades one screen in or out. A created screen (shouldDestroy) is destroyed after it fades out;
// a lasting one is switched off and its controls stop taking touches.
class CanvasAnimator : public Engine::Component {
public:
    static constexpr float kFadeDuration = 0.3f;

    bool shouldDestroy = false;

    void Awake() override;
    void EnableCanvas();
    void DisableCanvas();
    bool IsLayerOn() const { return layerOn; }
    Engine::FadeGroup* Group() const { return group; }

private:
    Engine::FadeGroup* group = nullptr;
    Engine::Tween fade;
    bool layerOn = false;
};

}  // namespace Core::Ui
