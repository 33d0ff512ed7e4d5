#include "engine/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/BackdropLayer.h"
#include "engine/render/DirtyRegions.h"
#include "engine/sdl/SdlCommandDrawer.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlGeometryPainter.h"
#include "engine/sdl/SdlMaskCompositor.h"
#include "engine/sdl/SdlPicturePrefetch.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextureCache.h"

namespace Engine {

struct SdlRenderer::Impl {
    std::shared_ptr<SdlContextSlot> slot;
    uint32_t boundGeneration = 0;  // the context the cached textures belong to
    SDL_Renderer* r = nullptr;     // valid during Render only
    SdlFontLibrary* fonts = nullptr;
    Color letterbox = Color::Hex(0x15161A);
    uint32_t epoch = 0;
    uint64_t frame = 0;

    // Canvas units to output pixels for this frame.
    Affine canvasToPixel;
    Vec2 output;
    SDL_Rect outputRect{0, 0, 0, 0};
    PixelRect canvasPixels;  // the canvas inside the output, bars beside or above it

    SdlTextureCache cache;
    SdlMaskCompositor masks;

    SdlGeometryPainter painter;
    SdlCommandDrawer drawer{cache, painter, masks};
    bool softwareRenderer = false;
    PixelSpan directScreen;

    ~Impl() { DropTextures(BoundAlive()); }

    // True while the context the textures were made with is still open.
    bool BoundAlive() const { return boundGeneration == slot->generation && !slot->context.expired(); }

    void DropTextures(bool rendererAlive, bool newRenderer = false) {
        // Once the SDL renderer is gone its textures went with it.
        cache.Drop(rendererAlive);
        masks.Drop(rendererAlive, newRenderer);
        forceFullRedraw = true;
    }

    // ---- frame ----

    // ---- what changed ----

    // A software frame buffer keeps its pixels between frames: only what changed is redrawn.
    DirtyRegionTracker tracker;
    Affine lastCanvasToPixel;
    SDL_Rect lastOutputRect{0, 0, 0, 0};
    Color lastClear;
    bool forceFullRedraw = true;
    std::vector<DrawUnit> units;

    // The commands in drawing units (one command, or a run under one mask) and their footprints.
    std::vector<DrawFootprint> Footprints(const DrawList& list) {
        units.clear();
        std::vector<DrawFootprint> prints;
        const size_t n = list.commands.size();
        for (size_t i = 0; i < n;) {
            const int mi = list.commands[i].maskIndex;
            const bool masked = mi >= 0 && mi < static_cast<int>(list.masks.size());
            size_t j = i + 1;
            if (masked)
                while (j < n && list.commands[j].maskIndex == mi) ++j;
            const DrawMask* mask = masked ? &list.masks[static_cast<size_t>(mi)] : nullptr;
            DrawFootprint print;
            print.hash = 1469598103934665603ull;
            for (size_t c = i; c < j; ++c) {
                print.hash = (print.hash ^ HashDrawCommand(list.commands[c], mask)) * 1099511628211ull;
                if (!mask) print.box = print.box.Union(CommandPixelBox(list.commands[c], canvasToPixel));
            }
            if (mask) {
                SDL_Rect b;
                if (drawer.MaskPixelBounds(*mask, b)) print.box = {b.x, b.y, b.w, b.h};
            }
            units.push_back({i, j, masked ? mi : -1});
            prints.push_back(print);
            i = j;
        }
        return prints;
    }

    // Units [from, to) inside region (all of them everywhere without one).
    void DrawUnits(const DrawList& list, const std::vector<DrawFootprint>& prints, const SDL_Rect* region,
                   size_t from = 0, size_t to = SIZE_MAX, bool intoBackdrop = false) {
        const PixelRect area = region ? PixelRect{region->x, region->y, region->w, region->h} : PixelRect{};
        for (size_t u = from; u < units.size() && u < to; ++u) {
            if (region && !prints[u].box.Intersects(area)) continue;
            cache.ClearStandInFlag();
            const DrawUnit& unit = units[u];
            if (unit.mask < 0)
                drawer.DrawOne(list.commands[unit.begin], region);
            else
                drawer.DrawMasked(list, unit.begin, unit.end, list.masks[static_cast<size_t>(unit.mask)], region);
            if (cache.UsedStandIn()) {
                tracker.MarkUnsettled(u);
                if (intoBackdrop) backdrop.MarkUnsettled(u);
            }
        }
    }

    // ---- the layer under a full-screen dim ----

    BackdropLayer backdrop;
    bool overBackdrop = false;

    // Units that cover the whole canvas and show what is under them: plain translucent shapes.
    std::vector<size_t> BackdropCandidates(const DrawList& list, const std::vector<DrawFootprint>& prints) const {
        std::vector<size_t> out;
        const PixelRect& c = canvasPixels;
        for (size_t u = 0; u < units.size(); ++u) {
            const PixelRect& b = prints[u].box;
            if (units[u].mask >= 0 || b.x > c.x || b.y > c.y || b.x + b.w < c.x + c.w || b.y + b.h < c.y + c.h)
                continue;
            const DrawCommand& cmd = list.commands[units[u].begin];
            if (cmd.kind == DrawKind::Shape && cmd.color.a < 1.0f) out.push_back(u);
        }
        return out;
    }

    // Brings the layer under the split up to date; false when something in it could only be
    // drawn through SDL, which cannot reach the layer (it drew onto the frame buffer instead).
    bool UpdateBackdrop(const DrawList& list, const std::vector<DrawFootprint>& prints, int split, bool full,
                        SDL_Color clear) {
        const PixelRect whole{0, 0, outputRect.w, outputRect.h};
        const std::vector<PixelRect> stale = backdrop.Update(prints, split, whole, full);
        if (stale.empty()) return true;
        const int sdlBefore = painter.SdlDraws();
        painter.Retarget(&backdrop.Span());
        for (const PixelRect& region : stale) {
            const SDL_Rect clip{region.x, region.y, region.w, region.h};
            SDL_RenderSetClipRect(r, &clip);
            painter.FillRectPixels(clip, {clear.r, clear.g, clear.b, 255});
            DrawUnits(list, prints, &clip, 0, static_cast<size_t>(split), true);
        }
        painter.Retarget(nullptr);
        if (painter.SdlDraws() == sdlBefore) return true;
        backdrop.Drop();
        return false;
    }

    // A software frame buffer keeps its pixels: only what changed is drawn again, what is under
    // a full-screen dim from the layer kept for it.
    void DrawChanged(const DrawList& list, SDL_Color clear, bool sameView) {
        std::vector<DrawFootprint> prints = Footprints(list);
        const PixelRect whole{0, 0, outputRect.w, outputRect.h};
        const bool full = forceFullRedraw || !sameView;
        std::vector<PixelRect> regions = tracker.Update(prints, whole, full);
        int split = directScreen.pixels ? backdrop.ChooseSplit(prints, BackdropCandidates(list, prints)) : -1;
        PrefetchPictures(cache, list, units, prints, regions, canvasToPixel, outputRect.w, outputRect.h);
        if (split > 0 && !UpdateBackdrop(list, prints, split, full, clear)) {
            // What SDL drew while the layer was being made went onto the frame: draw it all.
            split = -1;
            regions = {whole};
        }
        overBackdrop = split > 0;
        for (const PixelRect& region : regions) {
            const SDL_Rect clip{region.x, region.y, region.w, region.h};
            SDL_RenderSetClipRect(r, &clip);
            if (split > 0) {
                backdrop.CopyTo(directScreen, region);
                DrawUnits(list, prints, &clip, static_cast<size_t>(split));
            } else {
                painter.FillRectPixels(clip, {clear.r, clear.g, clear.b, 255});
                DrawUnits(list, prints, &clip);
            }
        }
    }

    // The frame held back while deferred: the runtime keeps its draw list until its next tick.
    bool deferred = false;
    const DrawList* pendingList = nullptr;
    Camera pendingCamera;

    void DrawPending() {
        if (!pendingList) return;
        const DrawList* list = pendingList;
        pendingList = nullptr;
        Draw(*list, pendingCamera);
    }

    void Render(const DrawList& list, const Camera& camera) {
        if (deferred) {
            pendingList = &list;
            pendingCamera = camera;
            return;
        }
        Draw(list, camera);
    }

    void Draw(const DrawList& list, const Camera& camera) {
        auto ctx = slot->context.lock();
        if (!ctx || !ctx->renderer) return;
        if (boundGeneration != slot->generation) {
            // A new context: the old textures went with the old SDL renderer.
            DropTextures(false, true);
            boundGeneration = slot->generation;
            epoch = ctx->resetEpoch;
        }
        r = ctx->renderer;
        fonts = ctx->fonts.get();
        if (ctx->resetEpoch != epoch) {
            epoch = ctx->resetEpoch;
            DropTextures(true);
        }
        ++frame;
        cache.BeginFrame(r, fonts, frame);
        SDL_RendererInfo info;
        softwareRenderer = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // A software frame buffer in memory is drawn into directly: far faster than SDL's
        // generic blitters for blending, tinting and turned pictures.
        directScreen = {};
        SDL_Surface* surface = softwareRenderer ? ctx->surface : nullptr;
        if (surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface) &&
            surface->pitch % 4 == 0)
            directScreen = {static_cast<uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
        cache.SetKeepPixels(directScreen.pixels != nullptr);
        painter.Begin(r, softwareRenderer, &cache, directScreen.pixels ? &directScreen : nullptr);

        output = ctx->OutputSize();
        Vec2 window = ctx->WindowSize();
        if (output.x < 1 || output.y < 1 || window.x < 1 || window.y < 1) return;
        outputRect = {0, 0, static_cast<int>(output.x), static_cast<int>(output.y)};
        // Draw for the window as it is now, even if the camera has not heard of a resize yet.
        Camera cam = camera;
        if (!(cam.ScreenSize() == window)) cam.SetScreenSize(window);
        const float k = output.x / window.x;
        const float s = cam.Scale();
        const Rect vp = cam.CanvasViewport();
        {
            const int x0 = static_cast<int>(std::lround(vp.x * k)),
                      x1 = static_cast<int>(std::lround((vp.x + vp.w) * k));
            const int y0 = static_cast<int>(std::lround(vp.y * k)),
                      y1 = static_cast<int>(std::lround((vp.y + vp.h) * k));
            canvasPixels = {x0, y0, x1 - x0, y1 - y0};
        }
        canvasToPixel = {
            s * k, 0, 0, -s * k, (vp.x + kReferenceWidth * 0.5f * s) * k, (vp.y + kReferenceHeight * 0.5f * s) * k};

        drawer.BeginFrame(r, canvasToPixel, outputRect, directScreen.pixels != nullptr);
        if (softwareRenderer) masks.Prepare(r, outputRect, directScreen.pixels != nullptr);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        const SDL_Color clear = ToSdl(list.clearColor);

        if (!softwareRenderer) {
            // A GPU back buffer holds nothing worth keeping after a present.
            tracker.Forget();
            SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
            SDL_RenderClear(r);
            const std::vector<DrawFootprint> prints = Footprints(list);
            PrefetchPictures(cache, list, units, prints, {PixelRect{0, 0, outputRect.w, outputRect.h}}, canvasToPixel,
                             outputRect.w, outputRect.h);
            DrawUnits(list, prints, nullptr);
        } else {
            const bool sameView = std::memcmp(&canvasToPixel, &lastCanvasToPixel, sizeof(Affine)) == 0 &&
                                  SDL_RectEquals(&outputRect, &lastOutputRect) && list.clearColor == lastClear;
            DrawChanged(list, clear, sameView);
        }
        forceFullRedraw = false;
        lastCanvasToPixel = canvasToPixel;
        lastOutputRect = outputRect;
        lastClear = list.clearColor;

        // Bars last, so anything sliding in from beyond the canvas stays hidden behind them.
        SDL_RenderSetClipRect(r, nullptr);
        const int x0 = canvasPixels.x, x1 = canvasPixels.x + canvasPixels.w;
        const int y0 = canvasPixels.y, y1 = canvasPixels.y + canvasPixels.h;
        SDL_Color bar = ToSdl(letterbox);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, bar.r, bar.g, bar.b, 255);
        SDL_Rect bars[4] = {{0, 0, x0, outputRect.h},
                            {x1, 0, outputRect.w - x1, outputRect.h},
                            {x0, 0, x1 - x0, y0},
                            {x0, y1, x1 - x0, outputRect.h - y1}};
        for (const SDL_Rect& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r, &b);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

        SDL_RenderFlush(r);
        cache.EndFrame();
        r = nullptr;
        fonts = nullptr;
    }
};

SdlRenderer::SdlRenderer(SdlPlatform& platform) : impl(std::make_unique<Impl>()) {
    impl->slot = platform.slot;
}

SdlRenderer::~SdlRenderer() {
    if (impl->deferred) impl->slot->drawPending = nullptr;
}

void SdlRenderer::SetDeferred(bool deferred) {
    impl->deferred = deferred;
    impl->pendingList = nullptr;
    impl->cache.SetAlwaysSettled(deferred);
    Impl* self = impl.get();
    impl->slot->drawPending = deferred ? std::function<void()>([self] { self->DrawPending(); }) : nullptr;
}

bool SdlRenderer::IsDeferred() const {
    return impl->deferred;
}

bool SdlRenderer::WaitForBackgroundWork(std::chrono::steady_clock::time_point deadline) {
    bool idle = impl->cache.WaitForRasters(deadline);
    if (auto ctx = impl->slot->context.lock(); ctx && ctx->fonts)
        idle = ctx->fonts->WaitForBackground(deadline) && idle;
    return idle;
}

void SdlRenderer::Invalidate() {
    impl->forceFullRedraw = true;
}

void SdlRenderer::Render(const DrawList& list, const Camera& camera) {
    impl->Render(list, camera);
}

void SdlRenderer::SetLetterboxColor(Color color) {
    impl->letterbox = color;
}
Color SdlRenderer::LetterboxColor() const {
    return impl->letterbox;
}

void SdlRenderer::ClearCaches() {
    impl->DropTextures(impl->BoundAlive());
}

SdlRenderer::Stats SdlRenderer::GetStats() const {
    Stats s;
    s.spriteTextures = impl->cache.SpriteCount();
    s.textTextures = impl->cache.TextCount();
    s.maskPasses = impl->drawer.MaskPasses();
    s.pixelMasks = impl->BoundAlive() && impl->masks.HasTargets();
    s.gpuMasks = impl->masks.UsesGpu();
    s.overBackdrop = impl->overBackdrop;
    return s;
}

}  // namespace Engine
