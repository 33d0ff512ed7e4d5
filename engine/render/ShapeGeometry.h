#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Engine::ShapeGeometry {

// The polygon maths behind drawing shapes and pictures, free of any renderer so it can be
// checked on its own. Local units are y up; pixel units y down.

float Cross(Vec2 a, Vec2 b);
float Dot(Vec2 a, Vec2 b);
Vec2 Normalized(Vec2 v);

// True when a transform neither rotates nor shears: the fast rectangle paths apply.
bool IsUpright(const Affine& m);

// Segments per quarter circle so the chord never strays more than a tenth of a pixel from the
// arc: any coarser and large pill ends show facets.
int CornerSegments(float radiusPixels);

// Counter-clockwise outline of a (rounded) rectangle in local units.
std::vector<Vec2> RoundedOutline(const Rect& r, float radius, int segments);

// Keeps the part of a convex polygon where dot(n, p) <= d.
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d);

// Where the ray from c along dir leaves the convex polygon around c (c itself when it does not).
Vec2 RayExit(const std::vector<Vec2>& poly, Vec2 c, Vec2 dir);

// The filled part of an image in local units: a convex polygon, or a fan around its first point
// for the radial fill. False when nothing is left to draw.
bool FilledPolygon(const DrawCommand& cmd, const Rect& r, std::vector<Vec2> outline, std::vector<Vec2>& out, bool& fan);

// The largest rectangle of the picture's aspect centred in r.
Rect FitAspect(const Rect& r, Vec2 native);

}  // namespace Engine::ShapeGeometry
