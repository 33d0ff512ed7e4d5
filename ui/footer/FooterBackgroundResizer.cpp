#include "ui/footer/FooterBackgroundResizer.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

namespace GameSystem::UI::Footer {

float FooterBackgroundResizer::BottomOffsetFor(float dpi) {
    return -std::trunc(dpi / 160.0f * kExtensionDp);
}

void FooterBackgroundResizer::Start() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    const float dpi = runtime ? runtime->GetCamera().Dpi() : 160.0f;
    const float offset = BottomOffsetFor(dpi);
    // Only the bottom edge moves: the rectangle grows downward by -offset, its top stays put.
    Engine::Node* node = GetNode();
    node->sizeDelta.y -= offset;
    node->anchoredPosition.y += offset * (1.0f - node->pivot.y);
}

}  // namespace GameSystem::UI::Footer
