#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DirtyRegions.h"
#include "engine/render/PixelBlend.h"

namespace Engine {

// What lies under a full-screen translucent shape (a dim behind a dialog or the finish screen),
// kept in a frame-sized layer of its own. While the dim fades in or out every pixel of the frame
// changes, but what is under it mostly does not: the layer is brought up to date only where that
// changed, and the frame is the layer copied back with the dim and what is above it drawn over.
//
// The layer works like the frame buffer itself: it holds the clear colour with the units below
// the split drawn over it, and its own tracker says where those changed. Any split gives the same
// pixels; the split only decides how much is redrawn.
class BackdropLayer {
public:
    // The unit to split this frame at (the units before it go into the layer), or -1 for none.
    // candidates: the units that cover the whole output and let what is under them show through,
    // in drawing order. The split is at the lowest one that changed since the last frame, so
    // the layer under it stays still; with all of them still, just above the topmost, so the
    // layer holds the dimmed picture and only what is over it is drawn again.
    int ChooseSplit(const std::vector<DrawFootprint>& prints, const std::vector<size_t>& candidates);

    // Where the layer must be drawn again for units [0, split) of this frame (it is resized to
    // the output first); everything when fullRedraw or when it was dropped.
    std::vector<PixelRect> Update(const std::vector<DrawFootprint>& prints, int split, const PixelRect& output,
                                  bool fullRedraw);
    // The layer's pixels, to draw into.
    const PixelSpan& Span() const { return span; }
    // The layer's pixels of `area` onto the frame buffer.
    void CopyTo(const PixelSpan& frame, const PixelRect& area) const;
    // A unit drawn into the layer with a stand-in picture: drawn again next time.
    void MarkUnsettled(size_t unit) { tracker.MarkUnsettled(unit); }
    // Its pixels can no longer be trusted (something could not be drawn into it).
    void Drop() { tracker.Forget(); }

private:
    std::vector<uint32_t> pixels;
    PixelSpan span;
    DirtyRegionTracker tracker;
    std::vector<uint64_t> lastHashes;  // sorted: every unit's hash in the last frame
};

}  // namespace Engine
