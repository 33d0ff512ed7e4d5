#pragma once

#include <SDL2/SDL.h>

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace Engine {

class SdlGeometryPainter;
class SdlMaskCompositor;
class SdlTextureCache;
struct SdlTexture;

// Draws one command of a sorted draw list, or a run of commands through a mask, into the frame
// the renderer is making: shapes with exact edges, pictures at the size they show, text runs.
// On a software frame buffer everything goes straight into its pixels (through the painter);
// SDL draws only what the painter cannot. The renderer owns the caches and hands them over.
class SdlCommandDrawer {
public:
    SdlCommandDrawer(SdlTextureCache& cache, SdlGeometryPainter& painter, SdlMaskCompositor& masks)
        : cache(cache), painter(painter), masks(masks) {}

    // Where this frame goes: its SDL renderer, canvas units to output pixels, the whole output,
    // and whether masks may be combined in memory (a software frame buffer drawn into directly).
    void BeginFrame(SDL_Renderer* renderer, const Affine& canvasToPixel, const SDL_Rect& outputRect,
                    bool masksInMemory) {
        r = renderer;
        this->canvasToPixel = canvasToPixel;
        this->outputRect = outputRect;
        this->masksInMemory = masksInMemory;
        maskPasses = 0;
    }
    int MaskPasses() const { return maskPasses; }

    // One command, cut to bound when there is one.
    void DrawOne(const DrawCommand& cmd, const SDL_Rect* bound);
    // The output pixels a mask may reach, cut to the output; false when it reaches none.
    bool MaskPixelBounds(const DrawMask& mask, SDL_Rect& out);
    // Commands [begin, end) through the mask, inside region when there is one.
    void DrawMasked(const DrawList& list, size_t begin, size_t end, const DrawMask& mask, const SDL_Rect* region);

private:
    bool SetClip(const DrawCommand& cmd, const SDL_Rect* bound);
    void DrawShape(const DrawCommand& cmd, const Affine& m, Color color);
    void DrawPlaceholder(const DrawCommand& cmd, const Affine& m, Color color);
    // A bar's fill: draw() run with the clip narrowed to the whole pixels between (x0, y0) and
    // (x1, y1), the clip put back after; true when nothing of them is left to draw, else what
    // draw() returns (false: it could not draw).
    template <class Draw>
    bool Cropped(float x0, float y0, float x1, float y1, const Draw& draw);
    void DrawSprite(const DrawCommand& cmd, const Affine& m, Color color);
    void DrawText(const DrawCommand& cmd, const Affine& m, Color color);
    void DrawMaskShape(const DrawMask& mask);

    SdlTextureCache& cache;
    SdlGeometryPainter& painter;
    SdlMaskCompositor& masks;
    SDL_Renderer* r = nullptr;
    Affine canvasToPixel;
    SDL_Rect outputRect{0, 0, 0, 0};
    bool masksInMemory = false;
    int maskPasses = 0;
};

}  // namespace Engine
