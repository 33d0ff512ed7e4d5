/*
 * Decides how many of a frame's units go into a kept layer and finds which parts of that layer are
 * stale. ChooseSplit compares hashes with the last frame's, Update hands the units below the split
 * to the tracker, and the caller draws the returned regions into Span before CopyTo puts them on
 * the frame.
 */
#include "engine/render/BackdropLayer.h"

#include <algorithm>
#include <cstring>

namespace Engine {

int BackdropLayer::ChooseSplit(const std::vector<DrawFootprint>& prints, const std::vector<size_t>& candidates) {
    // With six units and candidates 2 and 4, a change in 4 alone gives 4; no change gives 5.
    int split = -1;
    for (size_t unit : candidates) {
        if (unit >= prints.size()) continue;
        if (!std::binary_search(lastHashes.begin(), lastHashes.end(), prints[unit].hash)) {
            // Fading: everything under it stays in the layer.
            split = unit > 0 ? static_cast<int>(unit) : -1;
            break;
        }
        // Still: it goes into the layer too, so what is over it is drawn over the dimmed picture.
        split = static_cast<int>(unit) + 1;
    }
    // With no unit left above the split there is nothing to draw over the layer.
    if (split >= static_cast<int>(prints.size())) split = -1;
    lastHashes.clear();
    for (const DrawFootprint& p : prints) lastHashes.push_back(p.hash);
    std::sort(lastHashes.begin(), lastHashes.end());
    return split;
}

std::vector<PixelRect> BackdropLayer::Update(const std::vector<DrawFootprint>& prints, int split,
                                             const PixelRect& output, bool fullRedraw) {
    if (span.width != output.w || span.height != output.h) {
        pixels.assign(static_cast<size_t>(output.w) * static_cast<size_t>(output.h), 0);
        // Assigning may move the storage, so the span is rebuilt with it.
        span = {pixels.data(), output.w, output.h, output.w};
        fullRedraw = true;
    }
    const size_t below = std::min(prints.size(), static_cast<size_t>(std::max(split, 0)));
    return tracker.Update(std::vector<DrawFootprint>(prints.begin(), prints.begin() + static_cast<long>(below)), output,
                          fullRedraw);
}

void BackdropLayer::CopyTo(const PixelSpan& frame, const PixelRect& area) const {
    const PixelRect box =
        area.Intersection({0, 0, std::min(span.width, frame.width), std::min(span.height, frame.height)});
    for (int y = box.y; y < box.y + box.h; ++y)
        std::memcpy(frame.pixels + static_cast<ptrdiff_t>(y) * frame.stride + box.x,
                    span.pixels + static_cast<ptrdiff_t>(y) * span.stride + box.x,
                    static_cast<size_t>(box.w) * sizeof(uint32_t));
}

}  // namespace Engine
