#include "engine/scene/Trail.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Runtime.h"

namespace Engine {

void Trail::Draw(const DrawContext& context) {
    Runtime* rt = Runtime::Current();
    double now = rt ? rt->GetTime().RunningTime() : 0.0;
    double life = std::max(0.0f, time);
    while (!points.empty() && now - points.front().time >= life) points.pop_front();

    Vec2 head = context.transform.Apply({0.0f, 0.0f});
    if (emitting && (points.empty() || Vec2::Distance(points.back().position, head) >= minVertexDistance))
        points.push_back({head, now});

    // The strip runs from the tail to the node; the node's own position leads while emitting.
    std::vector<Point> line(points.begin(), points.end());
    if (emitting && !line.empty() && Vec2::Distance(line.back().position, head) > 0.01f) line.push_back({head, now});
    if (line.size() < 2 || life <= 0.0) return;

    DrawCommand cmd;
    cmd.kind = DrawKind::Geometry;
    cmd.color = Color::White();
    cmd.vertices.reserve(line.size() * 2);
    cmd.indices.reserve((line.size() - 1) * 6);
    for (size_t i = 0; i < line.size(); ++i) {
        Vec2 before = line[i > 0 ? i - 1 : i].position;
        Vec2 after = line[i + 1 < line.size() ? i + 1 : i].position;
        Vec2 dir = after - before;
        float length = dir.Length();
        Vec2 normal = length > 1e-5f ? Vec2{-dir.y / length, dir.x / length} : Vec2{0.0f, 1.0f};
        // 0 at the node, 1 at the end of its life.
        float age = Clamp01(static_cast<float>((now - line[i].time) / life));
        float half = Lerp(startWidth, endWidth, age) * 0.5f;
        Color c = color * Color::Lerp(startColor, endColor, age);
        float v = static_cast<float>(i) / static_cast<float>(line.size() - 1);
        cmd.vertices.push_back({line[i].position + normal * half, c, {v, 0.0f}});
        cmd.vertices.push_back({line[i].position - normal * half, c, {v, 1.0f}});
        if (i + 1 < line.size()) {
            int b = static_cast<int>(i * 2);
            cmd.indices.insert(cmd.indices.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
        }
    }
    context.Emit(std::move(cmd));
}

}  // namespace Engine
