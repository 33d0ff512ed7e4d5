#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelBlend.h"

namespace Engine {

class SdlTextureCache;
struct SdlTexture;

inline SDL_Color ToSdl(const Color& c) {
    return {c.R8(), c.G8(), c.B8(), c.A8()};
}

// Fills pixels through the SDL renderer: triangle lists, convex polygons with a feathered edge,
// textured polygons, whole-pixel rectangles and rounded rectangles made of disc corners. The
// renderer hands it the SDL renderer of the frame; the vertex buffers are reused between calls.
class SdlGeometryPainter {
public:
    // screen: the pixels of a software frame buffer, drawn into directly while it is the
    // target; null draws everything through SDL.
    void Begin(SDL_Renderer* renderer, bool softwareRenderer, SdlTextureCache* cache, const PixelSpan* screen);

    // Whether this draw may write the frame buffer's pixels itself, and where: SDL's queued
    // drawing is flushed first so the order of everything drawn stays.
    bool Direct(PixelRect* clip);
    const PixelSpan& Screen() const { return *screen; }
    // Sends what is drawn directly into another buffer of the same size (a layer in memory),
    // or back to the frame buffer with null; returns what was drawn into before.
    const PixelSpan* Retarget(const PixelSpan* target) {
        const PixelSpan* before = screen;
        screen = target ? target : frameBuffer;
        return before;
    }
    // Draws that went through SDL instead, counted: SDL cannot draw into a layer in memory.
    int SdlDraws() const { return sdlDraws; }
    void NoteSdlDraw() { ++sdlDraws; }

    // A command's own triangles (particles, trails), placed by canvasToPixel and tinted by color,
    // filled straight into a software frame buffer when it is the target.
    void FreeGeometry(const DrawCommand& cmd, Color color, const Affine& canvasToPixel);
    // The triangles in Vertices()/Indices(), textured or not.
    void Geometry(SDL_Texture* texture);
    std::vector<SDL_Vertex>& Vertices() { return vertices; }
    std::vector<int>& Indices() { return indices; }

    // Fills a convex pixel-space polygon with a one-pixel feathered edge for smooth borders.
    void FillFeathered(std::vector<Vec2> px, SDL_Color color);
    // Triangles of a local polygon (convex, or a fan around its first point), textured by the
    // picture (its covered part across uvRect) when there is one.
    void FillTextured(const std::vector<Vec2>& local, const Affine& m, const Rect& uvRect, SDL_Color color,
                      const SdlTexture* picture);
    void FillRectPixels(const SDL_Rect& box, SDL_Color c);

    // On the frame buffer itself, false when it is not the target: a picture covering `rect`
    // (local units) drawn through m, scaled or turned; the triangles in Vertices()/Indices(),
    // textured by picture if not null.
    bool PictureTransformed(const SdlTexture& picture, const Rect& rect, const Affine& m, SDL_Color tint);
    bool TrianglesDirect(const SdlTexture* picture);
    // Upright (rounded) rectangle on whole pixels: four disc quarters for the corners and three
    // plain bands between them, none overlapping, so translucent colours blend once everywhere.
    void DrawUprightRounded(float px0, float py0, float px1, float py1, float rx, float ry, SDL_Color c);

private:
    SDL_Renderer* r = nullptr;
    bool softwareRenderer = false;
    SdlTextureCache* cache = nullptr;
    const PixelSpan* screen = nullptr;
    const PixelSpan* frameBuffer = nullptr;
    int sdlDraws = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<int> spaced;
    std::vector<PixelVertex> direct;
};

}  // namespace Engine
