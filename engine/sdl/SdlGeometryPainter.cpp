/*
 * Turns polygons, rounded boxes, pictures and triangle lists into pixels by one of two paths.
 * After Begin() has set the frame's targets, the drawing methods ask Direct() whether they may
 * write into the frame buffer themselves. Polygon methods build shared vertex and index lists,
 * offer them to TrianglesDirect() and, if it declines, pass them to Geometry() for SDL to draw.
 * Opaque fills turn the renderer's draw blending off and then on again, so blending is the resting
 * state other draws count on.
 */
#include "engine/sdl/SdlGeometryPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ShapeGeometry.h"
#include "engine/sdl/SdlTextureCache.h"

namespace Engine {

using namespace ShapeGeometry;

// Only pointers are kept, so the cache and the pixel span have to outlive the drawing. With a null
// frameBuffer Direct() declines and SDL draws.
void SdlGeometryPainter::Begin(SDL_Renderer* renderer, bool software, SdlTextureCache* textures,
                               const PixelSpan* frameBuffer) {
    r = renderer;
    softwareRenderer = software;
    cache = textures;
    screen = frameBuffer;
    this->frameBuffer = frameBuffer;
}

// On true, clip holds the area that may be written; on false it is left untouched. While a render
// target is set, drawing belongs in that texture and not on the screen, so SDL has to do it.
bool SdlGeometryPainter::Direct(PixelRect* clip) {
    if (!screen || SDL_GetRenderTarget(r) != nullptr) return false;
    // SDL may still hold queued draws; they must land before the direct writes, or they would
    // cover them later.
    SDL_RenderFlush(r);
    const PixelRect whole{0, 0, screen->width, screen->height};
    *clip = whole;
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(r, &c);
        *clip = PixelRect{c.x, c.y, c.w, c.h}.Intersection(whole);
    }
    return true;
}

// May change the shared lists: the software path appends a vertex and swaps in a longer index
// list, so a caller that needs its indices again must save them first.
void SdlGeometryPainter::Geometry(SDL_Texture* texture) {
    if (vertices.empty() || indices.empty()) return;
    NoteSdlDraw();
    if (softwareRenderer && indices.size() > 3) {
        // SDL's software renderer turns two neighbouring triangles that share an edge and
        // look like halves of an upright rectangle into one rectangle fill, and gets it
        // wrong for fans (a square turned 45 degrees comes out as two squares). An empty
        // triangle between every pair keeps it from pairing them up.
        const int spacer = static_cast<int>(vertices.size());
        SDL_Vertex blank = vertices[0];
        blank.color.a = 0;
        vertices.push_back(blank);
        spaced.clear();
        spaced.reserve(indices.size() * 2);
        // Two triangles, six indices, become nine: the first, the empty one, the second.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            if (i > 0) spaced.insert(spaced.end(), {spacer, spacer, spacer});
            spaced.insert(spaced.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
        indices.swap(spaced);
    }
    // The vertices already carry the colour; a tint left on the texture, as DrawUprightRounded()
    // leaves one, would multiply in as well.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

// Fills a convex pixel-space polygon with a one-pixel feathered edge for smooth borders.
void SdlGeometryPainter::FillFeathered(std::vector<Vec2> px, SDL_Color color) {
    // Points within 0.05 pixels of each other are merged, the last with the first too, because a
    // near-zero edge gives no dependable normal.
    std::vector<Vec2> pts;
    pts.reserve(px.size());
    for (Vec2 p : px)
        if (pts.empty() || Vec2::Distance(p, pts.back()) > 0.05f) pts.push_back(p);
    while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= 0.05f) pts.pop_back();
    const size_t n = pts.size();
    if (n < 3) return;
    // The sign of the summed cross products tells the winding; side then makes the normals point
    // outwards whichever way the points run.
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += Cross(pts[i], pts[(i + 1) % n]);
    const float side = area >= 0 ? 1.0f : -1.0f;
    auto edgeNormal = [&](Vec2 a, Vec2 b) {
        Vec2 e = Normalized(b - a);
        return Vec2{e.y, -e.x} * side;
    };
    Vec2 centre;
    for (Vec2 p : pts) centre += p;
    centre = centre / static_cast<float>(n);

    vertices.clear();
    indices.clear();
    SDL_Color clear{color.r, color.g, color.b, 0};
    vertices.push_back({{centre.x, centre.y}, color, {0, 0}});
    // The index loops below rely on this layout: centre at 0, inner ring at 1 to n, clear outer
    // ring at n + 1 to 2n.
    for (int ring = 0; ring < 2; ++ring) {
        for (size_t i = 0; i < n; ++i) {
            Vec2 n0 = edgeNormal(pts[(i + n - 1) % n], pts[i]);
            Vec2 n1 = edgeNormal(pts[i], pts[(i + 1) % n]);
            Vec2 nv = Normalized(n0 + n1);
            // Moving the corner this far shifts both its edges by half a pixel: at a right angle
            // the dot product is 0.707 and so is the move. The 0.25 floor caps it at 2 pixels on
            // sharp points.
            float miter = 0.5f / std::max(Dot(nv, n1), 0.25f);
            Vec2 p = ring == 0 ? pts[i] - nv * miter : pts[i] + nv * miter;
            vertices.push_back({{p.x, p.y}, ring == 0 ? color : clear, {0, 0}});
        }
    }
    const int ni = static_cast<int>(n);
    for (int i = 0; i < ni; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % ni});
    const size_t inside = indices.size();
    for (int i = 0; i < ni; ++i) {
        int j = (i + 1) % ni;
        indices.insert(indices.end(), {1 + i, 1 + ni + i, 1 + ni + j, 1 + i, 1 + ni + j, 1 + j});
    }
    if (TrianglesDirect(nullptr)) return;
    if (color.a == 255) {
        // The solid inside needs no blending; only the feathered ring does.
        std::vector<int> ring(indices.begin() + static_cast<long>(inside), indices.end());
        indices.resize(inside);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        Geometry(nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        // Still valid after Geometry() changed the lists, since it only appends to the vertices.
        indices = std::move(ring);
    }
    Geometry(nullptr);
}

// Triangles of a local polygon (convex, or a fan around its first point) with texture
// coordinates across uvRect.
void SdlGeometryPainter::FillTextured(const std::vector<Vec2>& local, const Affine& m, const Rect& uvRect,
                                      SDL_Color color, const SdlTexture* picture) {
    vertices.clear();
    indices.clear();
    for (Vec2 p : local) {
        Vec2 q = m.Apply(p);
        float u = uvRect.w != 0 ? (p.x - uvRect.x) / uvRect.w : 0.0f;
        // Local y grows upwards and picture rows run down, so the top edge of uvRect gets 0 and
        // the bottom 1.
        float v = uvRect.h != 0 ? 1.0f - (p.y - uvRect.y) / uvRect.h : 0.0f;
        vertices.push_back({{q.x, q.y}, color, {u, v}});
    }
    // Five points give 0-1-2, 0-2-3 and 0-3-4; fewer than three give nothing.
    for (int i = 1; i + 1 < static_cast<int>(local.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    if (TrianglesDirect(picture)) return;
    SDL_Texture* texture = picture ? cache->Texture(*picture) : nullptr;
    if (picture && !texture) return;
    if (picture) {
        // SDL samples the whole texture; the picture may cover only part of it.
        const float su = static_cast<float>(picture->contentW) / static_cast<float>(picture->w);
        // A picture 96 pixels high in a texture of 128 gives 0.75, so v = 1 lands on the picture's
        // lower edge and not in the unused rows.
        const float sv = static_cast<float>(picture->contentH) / static_cast<float>(picture->h);
        for (SDL_Vertex& v : vertices) {
            v.tex_coord.x *= su;
            v.tex_coord.y *= sv;
        }
    }
    Geometry(texture);
}

// Works on the direct path only: false means nothing was drawn and the caller has to draw the
// picture another way.
bool SdlGeometryPainter::PictureTransformed(const SdlTexture& tex, const Rect& rect, const Affine& m, SDL_Color tint) {
    PixelRect clip;
    if (!tex.HasPicture() || !Direct(&clip)) return false;
    const PremultipliedPicture picture = tex.Picture(true);
    const float sx = static_cast<float>(picture.width) / rect.w, sy = static_cast<float>(picture.height) / rect.h;
    // Puts the rectangle's top edge on row 0: with y 10, height 20 and 40 picture rows, sy is 2,
    // so y = 30 maps to 0 and y = 10 to 40.
    const Affine localToPicture{sx, 0, 0, -sy, -rect.x * sx, (rect.y + rect.h) * sy};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : {rect.Min(), Vec2{rect.x + rect.w, rect.y}, rect.Max(), Vec2{rect.x, rect.y + rect.h}}) {
        const Vec2 q = m.Apply(p);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    const int bx = static_cast<int>(std::floor(x0)) - 1, by = static_cast<int>(std::floor(y0)) - 1;
    const PixelRect bounds{bx, by, static_cast<int>(std::ceil(x1)) + 1 - bx, static_cast<int>(std::ceil(y1)) + 1 - by};
    // The combined transform runs backwards, from an output pixel to local space and on to the
    // picture.
    PixelBlend::Transformed(*screen, clip, bounds, picture, localToPicture * m.Inverse(),
                            {tint.r, tint.g, tint.b, tint.a});
    return true;
}

// On false nothing was drawn and the shared lists are unchanged, so the caller can go on to
// Geometry() with them.
bool SdlGeometryPainter::TrianglesDirect(const SdlTexture* picture) {
    PixelRect clip;
    if ((picture && !picture->HasPicture()) || !Direct(&clip)) return false;
    direct.clear();
    for (const SDL_Vertex& v : vertices)
        direct.push_back(
            {v.position.x, v.position.y, {v.color.r, v.color.g, v.color.b, v.color.a}, v.tex_coord.x, v.tex_coord.y});
    const PremultipliedPicture whole = picture ? picture->Picture(true) : PremultipliedPicture{};
    PixelBlend::Triangles(*screen, clip, direct.data(), direct.size(), indices.data(), indices.size(),
                          picture ? &whole : nullptr);
    return true;
}

// Empty boxes draw nothing, which lets DrawUprightRounded() pass bands that have shrunk to zero.
void SdlGeometryPainter::FillRectPixels(const SDL_Rect& box, SDL_Color c) {
    if (box.w <= 0 || box.h <= 0) return;
    if (PixelRect clip; Direct(&clip)) {
        PixelBlend::Fill(*screen, clip, {box.x, box.y, box.w, box.h}, {c.r, c.g, c.b, c.a});
        return;
    }
    NoteSdlDraw();
    // Opaque needs no blending, and skipping it is much faster in software.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &box);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Upright (rounded) rectangle on whole pixels: four disc quarters for the corners and three
// plain bands between them, none overlapping, so translucent colours blend once everywhere.
void SdlGeometryPainter::DrawUprightRounded(float px0, float py0, float px1, float py1, float rx, float ry,
                                            SDL_Color c) {
    // Edges are rounded, not sizes, so two boxes sharing an edge meet without a gap or overlap.
    // The corners may come in either order.
    int x0 = static_cast<int>(std::lround(std::min(px0, px1))), x1 = static_cast<int>(std::lround(std::max(px0, px1)));
    int y0 = static_cast<int>(std::lround(std::min(py0, py1))), y1 = static_cast<int>(std::lround(std::max(py0, py1)));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // Half the side is the limit, so corners cannot overlap. A radius of 10.5 on a 40 by 21 box
    // gives 11 across and 10 down, which the next step evens out to 10.
    int cx = std::clamp(static_cast<int>(std::lround(rx)), 0, w / 2);
    int cy = std::clamp(static_cast<int>(std::lround(ry)), 0, h / 2);
    // A pill's ends come out a pixel apart after rounding: round corners, not ovals a pixel off.
    if (std::abs(cx - cy) == 1) cx = cy = std::min(cx, cy);
    const SdlTexture* disc = cx >= 1 && cy >= 1 ? cache->Disc(std::max(cx, cy)) : nullptr;
    if (!disc) {
        FillRectPixels({x0, y0, w, h}, c);
        return;
    }
    const int d = std::max(cx, cy);
    // The disc is cut into quarters of d by d pixels. Uneven radii of 6 and 3 take d = 6, and SDL
    // squeezes each quarter into 6 by 3.
    const SDL_Rect quarters[4] = {{0, 0, d, d}, {d, 0, d, d}, {0, d, d, d}, {d, d, d, d}};
    const SDL_Rect corners[4] = {
        {x0, y0, cx, cy}, {x1 - cx, y0, cx, cy}, {x0, y1 - cy, cx, cy}, {x1 - cx, y1 - cy, cx, cy}};
    PixelRect clip;
    if (cx == d && cy == d && disc->HasPicture() && Direct(&clip)) {
        // Round corners copy their quarter one to one.
        for (int i = 0; i < 4; ++i)
            PixelBlend::Copy(*screen, clip, disc->Picture(),
                             {quarters[i].x, quarters[i].y, quarters[i].w, quarters[i].h}, corners[i].x, corners[i].y,
                             {c.r, c.g, c.b, c.a});
    } else {
        SDL_Texture* texture = cache->Texture(*disc);
        if (!texture) return;
        NoteSdlDraw();
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        for (int i = 0; i < 4; ++i) SDL_RenderCopy(r, texture, &quarters[i], &corners[i]);
    }
    // The middle band spans the full width between the corner rows; on a 40 by 20 box with corners
    // of 10 its height is 0 and it is skipped.
    FillRectPixels({x0 + cx, y0, w - 2 * cx, cy}, c);
    FillRectPixels({x0 + cx, y1 - cy, w - 2 * cx, cy}, c);
    FillRectPixels({x0, y0 + cy, w, h - 2 * cy}, c);
}

void SdlGeometryPainter::FreeGeometry(const DrawCommand& cmd, Color color, const Affine& canvasToPixel) {
    if (cmd.vertices.empty()) return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    vertices.clear();
    for (const Vertex& v : cmd.vertices) {
        Vec2 p = canvasToPixel.Apply(v.position);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        vertices.push_back({{p.x, p.y}, ToSdl(v.color * color), {v.uv.x, v.uv.y}});
    }
    const SdlTexture* picture = nullptr;
    if (!cmd.texture.empty()) {
        const SpriteSource& src = cache->Source(cmd.texture);
        // The bounding box of the transformed points tells how large the picture shows. An invalid
        // source leaves picture null, and the triangles draw in their vertex colours alone.
        if (src.valid) picture = cache->Sprite(cmd.texture, src, maxX - minX, maxY - minY);
    }
    indices.clear();
    if (cmd.indices.empty()) {
        // Without an index list, three vertices in a row make a triangle; of seven, the last is
        // left out.
        for (int i = 0; i + 2 < static_cast<int>(cmd.vertices.size()); i += 3)
            indices.insert(indices.end(), {i, i + 1, i + 2});
    } else {
        const int count = static_cast<int>(cmd.vertices.size());
        for (int i : cmd.indices)
            if (i >= 0 && i < count) indices.push_back(i);
        indices.resize(indices.size() / 3 * 3);
    }
    // Particles and trails: small triangles, far cheaper filled into a software frame buffer.
    if (TrianglesDirect(picture)) return;
    Geometry(picture ? cache->Texture(*picture) : nullptr);
}

}  // namespace Engine
