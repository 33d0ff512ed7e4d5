#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace GameSystem::UI::LetterBox {

// The cell's own little animations that must stop when the cell is taken over by something else
// (an explosion switches the animator off): the wrong-word shake.
class LetterBoxAnimator : public Engine::Component {
public:
    // The swings of the shake, each smaller than the one before, the time of each move, and how
    // long the cell stays still (in its wrong look) before done: long enough to be seen.
    static constexpr float ShakeDistance = 14.0f;
    static constexpr int ShakeSwings = 3;
    static constexpr float ShakeStep = 0.06f;
    static constexpr float ShakeHold = 0.3f;
    static constexpr float ShakeSeconds = (2 * ShakeSwings + 1) * ShakeStep + ShakeHold;

    // Left and right a few times, narrowing, back to where the cell stood, a short hold; then done
    // is called (unless the shake was stopped first).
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
