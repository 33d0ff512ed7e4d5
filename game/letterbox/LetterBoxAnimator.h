#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace GameSystem::UI::LetterBox {

// The cell's own little animations that must stop when the cell is taken over by something else
// (an explosion switches the animator off): the wrong-word shake.
class LetterBoxAnimator : public Engine::Component {
public:
    // Local x offsets of the shake and the time to reach each, one after the other.
    static constexpr float ShakeDistance = 10.0f;
    static constexpr float ShakeOuterStep = 0.03f;
    static constexpr float ShakeInnerStep = 0.06f;

    // Left, right, left and back to where the cell stood; then done is called (unless the shake
    // was stopped first).
    void Shake(std::function<void()> done);
    // Puts the cell back where the shake started.
    void StopShake();
    bool IsShaking() const { return shake.IsActive(); }

    void OnDisable() override { StopShake(); }
    void OnDestroy() override { shake.Kill(); }

private:
    Engine::Sequence shake;
    float startX = 0.0f;
};

}  // namespace GameSystem::UI::LetterBox
