#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class FadeGroup;
}

namespace Core::Ui {

// Fades one screen in or out. A screen that is off stays in the tree (its views keep listening)
// but draws nothing and takes no touches. A created screen (shouldDestroy) is destroyed once it
// has faded out instead of being switched off.
//
// The screen's fade group stands for its input receivers: switching its touches off covers every
// control below it, including the ones made after the screen was built (board cells, slots).
class CanvasAnimator : public Engine::Component {
public:
    static constexpr float kFadeDuration = 0.3f;

    bool shouldDestroy = false;

    void Awake() override;
    // Nothing when the screen is already on; otherwise on, transparent, and faded in.
    void EnableCanvas();
    // Nothing when the screen is already off or on its way out; otherwise faded out and then
    // switched off (or destroyed).
    void DisableCanvas();

    // On, and not on its way out.
    bool IsLayerOn() const { return layerOn && !fadingOut; }
    Engine::FadeGroup* Group() const { return group; }

private:
    void SetInputReceivers(bool on);
    Engine::FadeGroup* group = nullptr;
    Engine::Tween fade;
    bool layerOn = false;
    bool fadingOut = false;
};

}  // namespace Core::Ui
