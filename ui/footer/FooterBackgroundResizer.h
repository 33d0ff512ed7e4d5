#pragma once

#include "engine/scene/Component.h"

namespace GameSystem::UI::Footer {

// Lets the footer's bar run on under the bottom edge of the screen, so no gap shows below it on
// phones with rounded corners or a gesture bar.
class FooterBackgroundResizer : public Engine::Component {
public:
    static constexpr float kExtensionDp = 80.0f;

    // The bottom edge's offset for a screen density: -(dpi / 160 x 80), truncated.
    static float BottomOffsetFor(float dpi);

    void Start() override;
};

}  // namespace GameSystem::UI::Footer
