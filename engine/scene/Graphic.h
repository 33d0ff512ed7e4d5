#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace Engine {

// What the draw pass hands each graphic: where its node is and how it inherits looks.
struct DrawContext {
    DrawList* list = nullptr;
    Affine transform;      // node local -> canvas
    float opacity = 1.0f;  // product of the fade groups above
    int layer = 1;
    int order = 0;
    bool hasClip = false;
    Rect clip;
    int maskIndex = -1;
    uint32_t* sequence = nullptr;
    const Node* node = nullptr;

    // Fills in the shared fields of a command and appends it.
    DrawCommand& Emit(DrawCommand command) const;
};

// A component that draws. Subclasses emit commands; the draw pass sets everything else.
// A graphic with raycastTarget set is a touch area for pointer hit tests.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = false;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    virtual void Draw(const DrawContext& context) = 0;
    // Point in canvas units; default: inside the node's rectangle.
    virtual bool HitTest(Vec2 canvasPoint, const Affine& canvasMatrix) const;
};

}  // namespace Engine

namespace Engine {

// A component that limits where its node's descendants draw (masks, scroll-view viewports).
// The draw pass calls Apply with the context the children will inherit.
class IChildClipper {
public:
    virtual ~IChildClipper() = default;
    virtual void Apply(DrawContext& childContext, const Affine& nodeCanvasMatrix, DrawList& list) const = 0;
};

}  // namespace Engine
