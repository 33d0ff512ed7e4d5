#include "engine/scene/Mask.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Image.h"
#include "engine/scene/Node.h"

namespace Engine {

Rect Mask::CanvasBounds(const Rect& localRect, const Affine& matrix) {
    Vec2 corners[4] = {matrix.Apply(localRect.Min()), matrix.Apply({localRect.x + localRect.w, localRect.y}),
                       matrix.Apply(localRect.Max()), matrix.Apply({localRect.x, localRect.y + localRect.h})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Mask::Apply(DrawContext& childContext, const Affine& nodeCanvasMatrix, DrawList& list) const {
    const Node* node = GetNode();
    if (!node || !IsActiveAndEnabled()) return;

    std::string shapeSprite = sprite;
    float radius = cornerRadius;
    if (useImageShape && shapeSprite.empty() && radius <= 0.0f) {
        if (const Image* image = node->GetComponent<Image>()) {
            shapeSprite = image->sprite;
            radius = image->cornerRadius;
        }
    }

    const Rect localRect = node->LocalRect();
    const Rect bounds = CanvasBounds(localRect, nodeCanvasMatrix);
    // Children never show outside the box around the mask, whatever its shape; for an upright
    // plain rectangle that box is the whole mask.
    childContext.clip = childContext.hasClip ? Rect::Intersect(childContext.clip, bounds) : bounds;
    childContext.hasClip = true;

    const bool upright = std::fabs(nodeCanvasMatrix.b) < 1e-5f && std::fabs(nodeCanvasMatrix.c) < 1e-5f;
    if (shapeSprite.empty() && radius <= 0.0f && upright) return;

    // One mask per command: an inner shaped mask takes over, an outer one still bounds it
    // through the clip above.
    DrawMask mask;
    mask.sprite = std::move(shapeSprite);
    mask.transform = nodeCanvasMatrix;
    mask.localRect = localRect;
    mask.cornerRadius = radius;
    childContext.maskIndex = static_cast<int>(list.masks.size());
    list.masks.push_back(std::move(mask));
}

}  // namespace Engine
