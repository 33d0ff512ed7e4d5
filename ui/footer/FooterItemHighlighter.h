#pragma once

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace Engine {
class Image;
}

namespace GameSystem::UI::Footer {

// The glow of a footer button: hidden until a pop or an instruction bubble lights it. Sits on the
// button's "Highlight" child together with its image; hiding switches that child off.
class FooterItemHighlighter : public Engine::Component {
public:
    static constexpr float kFlashAlpha = 0.5f;

    Engine::Image* image = nullptr;

    void Awake() override;

    // White and transparent, shown, then up to half opacity over duration.
    void FlashHighlightImage(float duration);
    // Down to transparent over duration, then hidden once another duration has passed.
    void RevertToNormalAndDisable(float duration);

private:
    // A tween rather than a routine: it must also finish while the child is switched off.
    Engine::Tween fade;
};

}  // namespace GameSystem::UI::Footer
