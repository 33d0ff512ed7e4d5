#include "engine/sdl/SdlPicturePrefetch.h"

#include "engine/render/ShapeGeometry.h"
#include "engine/sdl/SdlTextureCache.h"

namespace Engine {

void PrefetchPictures(SdlTextureCache& cache, const DrawList& list, const std::vector<DrawUnit>& units,
                      const std::vector<DrawFootprint>& prints, const std::vector<PixelRect>& regions,
                      const Affine& canvasToPixel, int outputWidth, int outputHeight) {
    const PixelRect whole{0, 0, outputWidth, outputHeight};
    const PixelRect near{-whole.w, -whole.h, whole.w * 3, whole.h * 3};
    for (size_t u = 0; u < units.size() && u < prints.size(); ++u) {
        const PixelRect& box = prints[u].box;
        const DrawCommand& first = list.commands[units[u].begin];
        bool wanted = !box.Intersects(whole) && box.Intersects(near);
        for (size_t i = 0; !wanted && i < regions.size(); ++i) wanted = box.Intersects(regions[i]);
        // Something on screen but fully transparent is most likely about to fade or pop in.
        if (!wanted && box.Intersects(whole)) {
            bool invisible = true;
            for (size_t c = units[u].begin; invisible && c < units[u].end; ++c)
                invisible = list.commands[c].color.a <= 0.0f;
            wanted = invisible;
        }
        // Cut away by its clip (a scrolled list, a map beyond its window): wanted when it would
        // sit near the screen without the clip.
        if (!wanted && box.Empty() && units[u].mask < 0 && first.kind == DrawKind::Sprite && first.hasClip) {
            DrawCommand unclipped = first;
            unclipped.hasClip = false;
            wanted = CommandPixelBox(unclipped, canvasToPixel).Intersects(near);
        }
        if (!wanted) continue;
        if (units[u].mask >= 0 && !list.masks[static_cast<size_t>(units[u].mask)].sprite.empty()) {
            const DrawMask& mask = list.masks[static_cast<size_t>(units[u].mask)];
            const SpriteSource& src = cache.Source(mask.sprite);
            const Vec2 axis = (canvasToPixel * mask.transform).AxisScale();
            if (src.valid && mask.localRect.w > 0 && mask.localRect.h > 0)
                cache.Prefetch(mask.sprite, src, mask.localRect.w * axis.x, mask.localRect.h * axis.y);
        }
        for (size_t c = units[u].begin; c < units[u].end; ++c) {
            const DrawCommand& cmd = list.commands[c];
            if (cmd.kind != DrawKind::Sprite) continue;
            const SpriteSource& src = cache.Source(cmd.sprite);
            if (!src.valid || !src.svg) continue;
            const Rect rect =
                cmd.preserveAspect ? ShapeGeometry::FitAspect(cmd.localRect, src.nativeSize) : cmd.localRect;
            const Vec2 axis = (canvasToPixel * cmd.transform).AxisScale();
            if (rect.w > 0 && rect.h > 0) cache.Prefetch(cmd.sprite, src, rect.w * axis.x, rect.h * axis.y);
        }
    }
}

}  // namespace Engine
