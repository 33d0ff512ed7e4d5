#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Tween.h"

namespace GameSystem::UI::Footer {

// The small side-to-side wiggle that reminds an idle player of a footer button.
class FooterButtonShaker : public Engine::Component {
public:
    static constexpr float kDistance = 10.0f;

    // Left 10 in 0.03 s, right 10 in 0.06 s, left 10 in 0.06 s, home in 0.03 s. A shake asked
    // for mid-shake starts over from the same home position.
    void Shake();
    bool IsShaking() const { return shake.IsActive(); }

private:
    Engine::Sequence shake;
    Engine::Vec2 home;
};

}  // namespace GameSystem::UI::Footer
