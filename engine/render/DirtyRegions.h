#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace Engine {

// A rectangle of whole output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
    bool Intersects(const PixelRect& o) const;
    PixelRect Intersection(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// What one drawn unit (a command, or a run of commands under one mask) looks like to the frame
// that follows: everything that decides its pixels, hashed, and the pixels it may touch.
struct DrawFootprint {
    uint64_t hash = 0;
    PixelRect box;
};

// The output pixels a command may touch, given the canvas-to-pixel transform: its rectangle (or
// vertices), text with room for glyphs past its box, a pixel or two for feathered edges, cut to
// its clip.
PixelRect CommandPixelBox(const DrawCommand& cmd, const Affine& canvasToPixel);

// Everything of a command (and the mask it is drawn through) that decides its pixels.
uint64_t HashDrawCommand(const DrawCommand& cmd, const DrawMask* mask);

// Which parts of a frame must be drawn again, from the footprints of this frame and the last:
// the boxes of units that came, went, changed or moved in the drawing order. A software frame
// buffer keeps its pixels between frames, so everything else is already right on screen.
class DirtyRegionTracker {
public:
    // The regions to redraw this frame (empty: nothing changed). fullRedraw forgets the last
    // frame: everything is redrawn (a new output size, a new context, dropped textures).
    std::vector<PixelRect> Update(std::vector<DrawFootprint> current, const PixelRect& output, bool fullRedraw);
    // A unit drawn with a stand-in (a picture still being rasterised at its size): it is drawn
    // again next frame, whether it changes or not.
    void MarkUnsettled(size_t unitIndex);
    void Forget() {
        previous.clear();
        hasPrevious = false;
    }

    static constexpr size_t kMaxRegions = 8;

private:
    std::vector<DrawFootprint> previous;
    bool hasPrevious = false;
};

}  // namespace Engine
