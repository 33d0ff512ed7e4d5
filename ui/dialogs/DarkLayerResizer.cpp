/*
 * Stretches a node's top and bottom edges by amounts worked out in window pixels and converted to
 * canvas units, leaving its sides and pivot as they are.
 */
#include "ui/dialogs/DarkLayerResizer.h"

#include "device/SafeAreaHandler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

using namespace Engine;

namespace Core::Ui {

// For a 2400 pixel screen with a 2250 pixel safe area this is 150 + 50 = 200, or 100 units at
// scale 2.
float DarkLayerResizer::TopGrowthPixels(float screenHeight, float safeAreaHeight) {
    return screenHeight - safeAreaHeight + kTopExtraPixels;
}

int DarkLayerResizer::BottomGrowthPixels(float dpi) {
    return TARVO::Utils::SafeAreaHandler::DpToPixels(kBottomDp, dpi);
}

void DarkLayerResizer::Start() {
    Resize();
}

// Growth is added to the current size, so every further call enlarges the layer again.
void DarkLayerResizer::Resize() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    float pixelsPerUnit = runtime->GetCamera().Scale();
    if (pixelsPerUnit <= 0.0f) return;
    TARVO::Utils::DeviceScreen screen = TARVO::Utils::SafeAreaHandler::CurrentScreen();
    // Edges move in canvas units: window pixels divided by the canvas's scale in the window.
    float up = TopGrowthPixels(screen.size.y, screen.safeArea.h) / pixelsPerUnit;
    float down = static_cast<float>(BottomGrowthPixels(screen.dpi)) / pixelsPerUnit;
    Node* n = GetNode();
    Vec2 size = n->sizeDelta;
    // The pivot splits the size about the position: height 100, pivot 0.5 and position 0 give
    // edges at -50 and 50.
    Vec2 offsetMin = n->anchoredPosition - size * n->pivot;
    Vec2 offsetMax = n->anchoredPosition + size * (Vec2{1.0f, 1.0f} - n->pivot);
    offsetMax.y += up;
    offsetMin.y -= down;
    n->sizeDelta = offsetMax - offsetMin;
    n->anchoredPosition = offsetMin + n->sizeDelta * n->pivot;
}

}  // namespace Core::Ui
