/*
 * Builds and cuts the convex polygons that shapes and images are drawn from. RoundedOutline makes
 * a rectangle's outline, FilledPolygon trims an outline to a fill amount, through ClipHalfPlane
 * for straight fills and RayExit for radial ones, and FitAspect sizes a picture inside its
 * rectangle. The functions keep no state between calls.
 */
#include "engine/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace Engine::ShapeGeometry {

namespace {
constexpr float kTwoPi = 2.0f * kPi;
}  // namespace

bool IsUpright(const Affine& m) {
    return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    return len > 1e-6f ? v / len : Vec2{};
}

int CornerSegments(float radiusPixels) {
    if (radiusPixels < 0.75f) return 1;
    // A chord spanning the angle step strays r * (1 - cos(step / 2)) from its arc; setting that to
    // 0.1 and solving gives this. Radius 10 gives acos(0.99) = 0.1415, a step of 0.283, and 1.571
    // / 0.283 = 5.55 rounds up to 6 segments.
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.1f / radiusPixels));
    int n = static_cast<int>(std::ceil((kPi * 0.5f) / std::max(step, 1e-3f)));
    return std::clamp(n, 2, 64);
}

std::vector<Vec2> RoundedOutline(const Rect& r, float radius, int segments) {
    std::vector<Vec2> out;
    if (radius <= 0.0f) {
        out = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        return out;
    }
    // Bottom right, top right, top left, bottom left with y up, matching starts. The radius is
    // used as given: above half the shorter side the centres swap places and the outline is no
    // longer convex.
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    out.reserve(4 * (segments + 1));
    for (int c = 0; c < 4; ++c) {
        // Both ends of the arc are emitted, so the straight sides are simply the gaps between
        // corners. segments is a divisor and must be at least 1.
        for (int s = 0; s <= segments; ++s) {
            float a = starts[c] + (0.5f * kPi) * static_cast<float>(s) / static_cast<float>(segments);
            out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
    return out;
}

std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d) {
    std::vector<Vec2> out;
    const size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % count];
        float da = Dot(n, a) - d, db = Dot(n, b) - d;
        if (da <= 0) out.push_back(a);
        // Strict signs on both sides: a corner lying exactly on the line was already kept above
        // and must not be added twice. With da = -1 and db = 3 the cut is a quarter of the way
        // from a to b.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(Vec2::Lerp(a, b, da / (da - db)));
    }
    return out;
}

Vec2 RayExit(const std::vector<Vec2>& poly, Vec2 c, Vec2 dir) {
    float best = -1.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vec2 e = b - a;
        float den = Cross(dir, e);
        if (std::fabs(den) < 1e-9f) continue;
        float s = Cross(a - c, e) / den;
        float u = Cross(a - c, dir) / den;
        // s is the distance along the ray in units of dir, u the position along the edge. The
        // margin on u stops a ray through a corner from slipping between its two edges.
        if (s >= 0 && u >= -1e-4f && u <= 1.0001f && (best < 0 || s < best)) best = s;
    }
    return best < 0 ? c : c + dir * best;
}

bool FilledPolygon(const DrawCommand& cmd, const Rect& r, std::vector<Vec2> outline, std::vector<Vec2>& out,
                   bool& fan) {
    fan = false;
    const float amount = Clamp01(cmd.fillAmount);
    if (cmd.fillMethod == FillMethod::None || amount >= 1.0f) {
        out = std::move(outline);
        return out.size() >= 3;
    }
    if (amount <= 0.0f) return false;
    switch (cmd.fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 keeps the right end by negating both normal and distance. With x = 0, w =
            // 100 and amount 0.25 it keeps x >= 75; other origins keep x <= 25.
            out = cmd.fillOrigin == 1 ? ClipHalfPlane(outline, {-1, 0}, -(r.x + r.w * (1.0f - amount)))
                                      : ClipHalfPlane(outline, {1, 0}, r.x + r.w * amount);
            return out.size() >= 3;
        case FillMethod::Vertical:
            out = cmd.fillOrigin == 1 ? ClipHalfPlane(outline, {0, -1}, -(r.y + r.h * (1.0f - amount)))
                                      : ClipHalfPlane(outline, {0, 1}, r.y + r.h * amount);
            return out.size() >= 3;
        case FillMethod::Radial360: {
            const Vec2 c = r.Center();
            const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            const float a0 = starts[std::clamp(cmd.fillOrigin, 0, 3)];
            const float sweep = kTwoPi * amount;
            // Clockwise on screen is clockwise in y-up local space too: the angle decreases.
            const float dirSign = cmd.fillClockwise ? -1.0f : 1.0f;
            struct Point {
                float t;
                Vec2 p;
            };
            std::vector<Point> inside;
            for (Vec2 p : outline) {
                float theta = std::atan2(p.y - c.y, p.x - c.x);
                // Angle travelled from the start in the fill direction. fmod keeps the sign of its
                // input, so negatives are lifted into 0 to 2 pi: clockwise from 0, a corner at 90
                // degrees gives -90, then 270.
                float t = std::fmod(dirSign * (theta - a0), kTwoPi);
                if (t < 0) t += kTwoPi;
                // Corners on either boundary ray are left out, since RayExit supplies those points
                // itself.
                if (t > 1e-4f && t < sweep - 1e-4f) inside.push_back({t, p});
            }
            std::sort(inside.begin(), inside.end(), [](const Point& x, const Point& y) { return x.t < y.t; });
            out.clear();
            out.push_back(c);
            out.push_back(RayExit(outline, c, {std::cos(a0), std::sin(a0)}));
            for (const auto& pt : inside) out.push_back(pt.p);
            float a1 = a0 + dirSign * sweep;
            out.push_back(RayExit(outline, c, {std::cos(a1), std::sin(a1)}));
            // Above half a turn the shape is concave at the centre, so it must be drawn as
            // triangles around its first point.
            fan = true;
            return true;
        }
        case FillMethod::None:
            break;
    }
    out = std::move(outline);
    return true;
}

Rect FitAspect(const Rect& r, Vec2 native) {
    if (native.x <= 0 || native.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    // The tighter side decides: 200 by 100 in a 100 by 100 rectangle scales by 0.5 to 100 by 50,
    // with 25 left above and below.
    float s = std::min(r.w / native.x, r.h / native.y);
    Vec2 size = native * s;
    return {r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f, size.x, size.y};
}

}  // namespace Engine::ShapeGeometry
