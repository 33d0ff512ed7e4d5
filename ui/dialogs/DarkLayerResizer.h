#pragma once

#include "engine/scene/Component.h"

namespace Core::Ui {

// The dim layer behind a dialog. Once, when it starts, it grows past the safe area: up over a
// notch and down over the bottom strip, so nothing of the screen below peeks out at the edges.
class DarkLayerResizer : public Engine::Component {
public:
    static constexpr float kTopExtraPixels = 50.0f;
    static constexpr float kBottomDp = 80.0f;

    void Start() override;
    // Moves the edges by the amounts below (in window pixels).
    void Resize();

    // (screen height - safe-area height + 50) pixels.
    static float TopGrowthPixels(float screenHeight, float safeAreaHeight);
    // 80 dp as whole pixels.
    static int BottomGrowthPixels(float dpi);
};

}  // namespace Core::Ui
