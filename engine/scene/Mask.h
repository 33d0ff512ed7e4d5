#pragma once

#include <string>

#include "engine/scene/Graphic.h"

namespace Engine {

// Limits what its node's descendants draw to the node's shape. An unrotated plain rectangle is
// a clip rectangle (cheap, and touches outside it are ignored too); a sprite, a rounded
// rectangle or a rotated node becomes a mask in the draw list that the renderer applies per pixel.
//
// With no shape of its own the mask takes the shape of the Image on the same node, so a
// rounded card masks its contents to its corners without repeating the radius.
class Mask : public Component, public IChildClipper {
public:
    std::string sprite;           // mask picture; its alpha decides where children show
    float cornerRadius = 0.0f;    // rounded-rectangle mask when there is no sprite
    bool useImageShape = true;    // take sprite and radius from the node's Image when both are unset
    bool showMaskGraphic = true;  // false hides the node's own Image, leaving only its children

    void Apply(DrawContext& childContext, const Affine& nodeCanvasMatrix, DrawList& list) const override;

    // Canvas-space box around the node's rectangle under matrix.
    static Rect CanvasBounds(const Rect& localRect, const Affine& matrix);
};

}  // namespace Engine
