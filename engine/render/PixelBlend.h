#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/DirtyRegions.h"

namespace Engine {

// Rows of 32-bit ARGB pixels in memory; `stride` counts pixels, not bytes.
struct PixelSpan {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;
};

// A picture kept for drawing on the CPU: premultiplied ARGB, so a tint and a blend are a
// multiply and an add per channel.
struct PremultipliedPicture {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    int stride = 0;
    bool opaque = false;  // every pixel has full alpha
};

// A colour multiplied into everything drawn: channels 0-255, not premultiplied.
struct PixelTint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool White() const { return r == 255 && g == 255 && b == 255; }
};

// A corner of a triangle in buffer pixels, with its colour and its place in a picture (0-1).
struct PixelVertex {
    float x = 0, y = 0;
    PixelTint color;
    float u = 0, v = 0;
};

// Blending straight into a software frame buffer: the "over" operator of premultiplied colour,
// exact to a unit of 255 and several times faster than going through the generic blitters.
// Every operation draws only inside `clip` (already cut to the buffer) and gives each pixel the
// same value whatever the clip, so a region redrawn alone matches the whole frame drawn at once.
namespace PixelBlend {

// Straight ARGB to premultiplied, in place; returns whether every pixel is opaque.
bool Premultiply(uint32_t* pixels, int width, int height, int stride);

// Premultiplied back to straight ARGB, into `out`: what was lost to rounding at low alpha stays lost.
void Unpremultiply(const uint32_t* pixels, int width, int height, int stride, uint32_t* out, int outStride);

// A solid colour over the rectangle.
void Fill(const PixelSpan& dst, const PixelRect& clip, const PixelRect& area, PixelTint color);

// The picture's part `src` (x, y, w, h in its pixels) copied one to one with its top-left at
// (x, y) of the buffer, tinted.
void Copy(const PixelSpan& dst, const PixelRect& clip, const PremultipliedPicture& picture, const PixelRect& src, int x,
          int y, PixelTint tint);

// The picture drawn through any affine transform: `pixelToPicture` maps a buffer position
// (pixel centres at +0.5) to picture pixels. Bilinear, with the picture's edge fading over a
// pixel instead of a staircase. Only pixels inside `bounds` (the drawn shape's box) are visited.
void Transformed(const PixelSpan& dst, const PixelRect& clip, const PixelRect& bounds,
                 const PremultipliedPicture& picture, const Affine& pixelToPicture, PixelTint tint);

// A layer of premultiplied colour scaled by the alpha of a coverage layer (both frame-sized,
// `stride` pixels a row, read at the same place) and laid over the buffer, inside `area`.
void MaskedOver(const PixelSpan& dst, const PixelRect& area, const uint32_t* layer, const uint32_t* coverage,
                int stride);

// Triangles (three indices each) in their corners' colours, blended from one corner to the next,
// textured by picture when there is one. A pixel belongs to a triangle when its centre is
// inside; on a shared edge to exactly one of the two, so a translucent fan blends once.
void Triangles(const PixelSpan& dst, const PixelRect& clip, const PixelVertex* vertices, size_t vertexCount,
               const int* indices, size_t indexCount, const PremultipliedPicture* picture);

}  // namespace PixelBlend

}  // namespace Engine
