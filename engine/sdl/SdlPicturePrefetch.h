#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/DirtyRegions.h"
#include "engine/render/DrawList.h"

namespace Engine {

class SdlTextureCache;

// One drawn unit of a frame: a command, or a run of commands [begin, end) under mask `mask`.
struct DrawUnit {
    size_t begin = 0, end = 0;
    int mask = -1;
};

// Pictures about to be drawn (their units touch one of the regions) start rasterising together
// in the background, and so do those just outside the screen, or cut away by a clip there (sliding
// in, scrolled to), so they are ready when they show.
void PrefetchPictures(SdlTextureCache& cache, const DrawList& list, const std::vector<DrawUnit>& units,
                      const std::vector<DrawFootprint>& prints, const std::vector<PixelRect>& regions,
                      const Affine& canvasToPixel, int outputWidth, int outputHeight);

}  // namespace Engine
