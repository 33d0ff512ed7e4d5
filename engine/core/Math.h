/*
 * Small value types for 2D layout and drawing: points, colours, rectangles and affine transforms,
 * with y pointing up in Rect. They hold plain floats and check little: interpolation does not
 * clamp t, and division by zero follows float rules. Transforms are built with Translate, Scale
 * and RotateDegrees, chained with *, then used through Apply for points or ApplyVector for
 * directions; Inverse leads back.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace Engine {

inline constexpr float kPi = 3.14159265358979323846f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Multiplies component by component; this is not a dot product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

// t outside 0..1 extrapolates: Lerp(10, 20, 1.5) is 25.
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// NaN fails both comparisons and comes back as NaN.
inline constexpr float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// The tolerance is absolute. Above 1024 neighbouring floats already lie more than 1e-4 apart, so
// the default eps then amounts to exact equality.
inline bool NearlyEqual(float a, float b, float eps = 1e-4f) {
    return std::fabs(a - b) <= eps;
}

// Colour with float channels in [0, 1]; the renderer converts at the very end.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float rIn, float gIn, float bIn, float aIn = 1.0f) : r(rIn), g(gIn), b(bIn), a(aIn) {}

    // 0xRRGGBB or 0xRRGGBBAA when hasAlpha.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // Opacity comes from alpha alone and bits above the low 24 are ignored. 0xFF8000 gives r =
        // 1, g = 128 / 255 and b = 0.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    // Parses "#rrggbb" or "#rrggbbaa"; returns false on anything else.
    static bool Parse(const std::string& text, Color& out);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent white rather than black, so a Lerp from here to White changes nothing but alpha.
    static constexpr Color Clear() { return {1, 1, 1, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Tints channel by channel without clamping; White leaves the other colour unchanged.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    uint8_t R8() const { return To8(r); }
    uint8_t G8() const { return To8(g); }
    uint8_t B8() const { return To8(b); }
    uint8_t A8() const { return To8(a); }

private:
    // Clamping first keeps the cast in range. Rounding matters too: 0.5 gives 127.5 and so 128,
    // and a channel parsed as 128 / 255 returns to 128.
    static uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
};

// Axis-aligned rectangle: position of the lower-left corner and size, y up.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr Vec2 Size() const { return {w, h}; }
    // Edges count as inside, so two touching rectangles both contain a point on their shared edge.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        // Without overlap the width or height is 0, but the corner is still the larger of the two:
        // {0, 0, 10, 10} and {20, 0, 5, 5} give {20, 0, 0, 5}.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: | a c tx |
//                      | b d ty |
struct Affine {
    // The defaults are the identity. Brace lists fill the fields in this order, column by column.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine RotateDegrees(float deg) {
        float r = deg * kPi / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        // Positive angles turn counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1).
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: Translate({10, 0}) * Scale({2, 2}) takes (3, 0) to (16, 0), the reverse
        // product to (26, 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, since a direction or extent has no position.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    Affine Inverse() const {
        float det = Determinant();
        // A collapsed transform has no inverse; the all-zero result sends every point to the
        // origin instead of dividing by nearly zero.
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float inv = 1.0f / det;
        Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
        // Uses the inverted a..d, so these must be set first. For scale 2 and tx = 10, r.a is 0.5
        // and r.tx is -5, which takes 16 back to 3.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Length of the transformed unit axes: the effective scale, used to rasterise at the drawn size.
    Vec2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
    // Read from the transformed x axis alone, in -180..180; a mirrored x axis therefore shows up
    // as a half turn.
    float RotationDegrees() const { return std::atan2(b, a) * 180.0f / kPi; }
};

}  // namespace Engine
