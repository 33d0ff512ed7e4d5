#include "app/TextSizeProbe.h"

#include <cmath>
#include <functional>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Text.h"

namespace App {

std::vector<TextOnScreen> MeasureTexts(Engine::Runtime& runtime) {
    std::vector<TextOnScreen> found;
    const float windowScale = runtime.GetCamera().Scale();
    std::function<void(Engine::Node*, float)> walk = [&](Engine::Node* node, float alpha) {
        if (!node->ActiveSelf()) return;
        if (auto* group = node->GetComponent<Engine::FadeGroup>()) alpha *= group->GetAlpha();
        if (alpha < 0.05f) return;
        auto* text = node->GetComponent<Engine::Text>();
        if (text && text->IsActiveAndEnabled() && !text->text.empty() && text->GetAlpha() * alpha >= 0.05f) {
            const Engine::Affine m = node->CanvasMatrix();
            // The vertical scale of the label's space on the canvas.
            const float scale = std::sqrt(m.c * m.c + m.d * m.d);
            found.push_back({node->Path(), text->text, text->Layout().fontSize * scale * windowScale});
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) walk(node->Child(i), alpha);
    };
    walk(runtime.Root(), 1.0f);
    return found;
}

}  // namespace App
