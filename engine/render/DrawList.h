#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct TextLayout;  // engine/render/TextLayout.h

enum class DrawKind : uint8_t {
    Shape,     // plain (rounded) rectangle
    Sprite,    // picture from a resource path (PNG or SVG)
    Text,      // laid-out text
    Geometry,  // triangles (particles, trails, custom shapes)
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

struct Vertex {
    Vec2 position;  // canvas units
    Color color;
    Vec2 uv;
};

// One draw call: what a node's graphic asks the backend to draw. Nodes emit these into a list
// during the draw pass; the SDL backend consumes it and tests can inspect it without pixels.
struct DrawCommand {
    DrawKind kind = DrawKind::Shape;
    int layer = 1;          // DrawLayer
    int order = 0;          // sort order within the layer
    uint32_t sequence = 0;  // tree order, the last tie-breaker

    Affine transform;  // node local space -> canvas
    Rect localRect;    // the area to fill, in node local space
    Color color;       // final colour, opacity of fade groups already multiplied in

    float cornerRadius = 0.0f;  // Shape: radius in local units

    std::string sprite;  // Sprite: resource path
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    int fillOrigin =
        0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom,1 right,2 top,3 left
    bool fillClockwise = true;

    std::shared_ptr<const TextLayout> text;  // Text

    std::vector<Vertex> vertices;  // Geometry, canvas units
    std::vector<int> indices;
    std::string texture;  // Geometry: optional sprite for uv

    bool hasClip = false;  // axis-aligned clip in canvas units (scroll views, rect masks)
    Rect clip;
    int maskIndex = -1;  // index into DrawList::masks: sprite mask applied to this command

    uint64_t nodeId = 0;  // the emitting node, for tests and debugging
    std::string nodeName;
};

// A sprite used as a mask: commands with its index are drawn only where its alpha is set.
struct DrawMask {
    std::string sprite;
    Affine transform;
    Rect localRect;
    float cornerRadius = 0.0f;  // used when sprite is empty: rounded-rectangle mask
};

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<DrawMask> masks;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Clear() {
        commands.clear();
        masks.clear();
    }
    // Orders the commands by (layer, order, tree order).
    void Sort();
};

}  // namespace Engine
