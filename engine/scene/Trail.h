#pragma once

#include <deque>

#include "engine/core/Math.h"
#include "engine/scene/Graphic.h"

namespace Engine {

// A ribbon left behind by a moving node: its canvas positions over the last `time` seconds,
// drawn as a strip that narrows and fades from the node back to the tail. Positions are taken
// in the draw pass, after tweens have moved the node for the frame.
class Trail : public Graphic {
public:
    float time = 0.4f;               // seconds a point stays
    float minVertexDistance = 8.0f;  // canvas units between recorded points
    float startWidth = 36.0f;        // canvas units at the node
    float endWidth = 0.0f;           // at the tail
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    bool emitting = true;  // off: no new points; the rest fades away

    // Forgets every point (call before showing a trail at a new place).
    void Clear() { points.clear(); }
    size_t PointCount() const { return points.size(); }

    void OnEnable() override { Clear(); }
    void Draw(const DrawContext& context) override;

private:
    struct Point {
        Vec2 position;  // canvas
        double time = 0.0;
    };
    std::deque<Point> points;
};

}  // namespace Engine
