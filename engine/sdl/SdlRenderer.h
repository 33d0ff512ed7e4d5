#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Runtime.h"

namespace Engine {

class SdlPlatform;

// Draws a sorted draw list through the platform's SDL renderer: the reference canvas
// letterboxed into the window at the window's real pixel density, with pictures and text
// rasterised at the size they appear so they stay sharp at any window size.
//
// Runtime::Tick calls Render; the frame appears on SdlPlatform::Present. It may be made before
// the platform opens and survives the platform closing or reopening (it rebuilds its textures).
class SdlRenderer final : public IRenderer {
public:
    explicit SdlRenderer(SdlPlatform& platform);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Render(const DrawList& list, const Camera& camera) override;

    // Colour of the bars beside or above the canvas when the window's shape differs from it.
    void SetLetterboxColor(Color color);
    Color LetterboxColor() const;
    // Drops every cached texture (they are rebuilt on demand).
    void ClearCaches();
    // On a software frame buffer, which keeps its pixels between frames, only the regions whose
    // drawing changed are drawn again. Invalidate makes the next frame draw everything.
    void Invalidate();

    // Deferred drawing (for headless runs): Render only keeps the frame, and its pixels are drawn
    // when somebody reads them (a screenshot, a pixel probe). Nothing else looks at a headless
    // frame, so the pixel work of all the others is skipped; update, layout, hit tests and the
    // draw list are untouched. Every deferred frame draws as if its sizes had settled.
    void SetDeferred(bool deferred);
    bool IsDeferred() const;

    // Waits until the pictures and text being made in the background are done, or the deadline
    // passes (true: none left). A game paced at 50 frames a second gives them the rest of each
    // frame; a benchmark that draws frames back to back uses this to do the same.
    bool WaitForBackgroundWork(std::chrono::steady_clock::time_point deadline);

    struct Stats {
        size_t spriteTextures = 0;  // PNGs plus SVG rasters
        size_t textTextures = 0;
        int maskPasses = 0;         // in the last frame
        bool pixelMasks = false;    // false: shaped masks degrade to their bounding box
        bool gpuMasks = false;      // true: masks composite on the GPU with custom blend modes
        bool overBackdrop = false;  // the last frame was drawn over the layer kept under a dim
    };
    Stats GetStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
