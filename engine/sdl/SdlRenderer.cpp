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
#include "engine/render/ShapeGeometry.h"
#include "engine/render/TextLayout.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlGeometryPainter.h"
#include "engine/sdl/SdlMaskCompositor.h"
#include "engine/sdl/SdlPicturePrefetch.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextureCache.h"

namespace Engine {

using namespace ShapeGeometry;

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
    int maskPasses = 0;

    SdlTextureCache cache;
    SdlMaskCompositor masks;

    SdlGeometryPainter painter;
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

    // ---- state ----

    bool SetClip(const DrawCommand& cmd, const SDL_Rect* bound) {
        SDL_Rect clip = outputRect;
        if (cmd.hasClip) {
            Vec2 tl = canvasToPixel.Apply({cmd.clip.x, cmd.clip.y + cmd.clip.h});
            Vec2 br = canvasToPixel.Apply({cmd.clip.x + cmd.clip.w, cmd.clip.y});
            int x0 = static_cast<int>(std::lround(std::min(tl.x, br.x)));
            int y0 = static_cast<int>(std::lround(std::min(tl.y, br.y)));
            int x1 = static_cast<int>(std::lround(std::max(tl.x, br.x)));
            int y1 = static_cast<int>(std::lround(std::max(tl.y, br.y)));
            SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
            if (!SDL_IntersectRect(&clip, &c, &clip)) return false;
        }
        if (bound && !SDL_IntersectRect(&clip, bound, &clip)) return false;
        SDL_RenderSetClipRect(r, &clip);
        return true;
    }

    void DrawShape(const DrawCommand& cmd, const Affine& m, Color color) {
        const Rect& rect = cmd.localRect;
        if (rect.w <= 0 || rect.h <= 0) return;
        float radius = std::clamp(cmd.cornerRadius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
        Vec2 axis = m.AxisScale();
        const bool radial = cmd.fillMethod == FillMethod::Radial360 && cmd.fillAmount < 1.0f;
        if (IsUpright(m) && !radial) {
            // Backgrounds, cards, buttons and bars: exact edges from whole-pixel rectangles and
            // disc corners. A bar's fill is the full shape seen through a narrower clip.
            float amount = cmd.fillMethod == FillMethod::None ? 1.0f : Clamp01(cmd.fillAmount);
            if (amount <= 0.0f) return;
            SDL_Rect saved;
            SDL_RenderGetClipRect(r, &saved);
            bool cropped = false;
            if (cmd.fillMethod == FillMethod::Horizontal || cmd.fillMethod == FillMethod::Vertical) {
                Rect part = rect;
                if (cmd.fillMethod == FillMethod::Horizontal) {
                    part.w = rect.w * amount;
                    if (cmd.fillOrigin == 1) part.x = rect.x + rect.w - part.w;
                } else {
                    part.h = rect.h * amount;
                    if (cmd.fillOrigin == 1) part.y = rect.y + rect.h - part.h;
                }
                if (amount < 1.0f) {
                    Vec2 a = m.Apply(part.Min()), b = m.Apply(part.Max());
                    int cx0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
                    int cy0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
                    SDL_Rect crop{cx0, cy0, static_cast<int>(std::lround(std::max(a.x, b.x))) - cx0,
                                  static_cast<int>(std::lround(std::max(a.y, b.y))) - cy0};
                    SDL_Rect current = SDL_RectEmpty(&saved) ? outputRect : saved;
                    if (!SDL_IntersectRect(&crop, &current, &crop)) return;
                    SDL_RenderSetClipRect(r, &crop);
                    cropped = true;
                }
            }
            Vec2 p0 = m.Apply(rect.Min()), p1 = m.Apply(rect.Max());
            painter.DrawUprightRounded(p0.x, p0.y, p1.x, p1.y, radius * axis.x, radius * axis.y, ToSdl(color));
            if (cropped) SDL_RenderSetClipRect(r, SDL_RectEmpty(&saved) ? nullptr : &saved);
            return;
        }
        auto outline = RoundedOutline(rect, radius, CornerSegments(radius * std::max(axis.x, axis.y)));
        std::vector<Vec2> poly;
        bool fan = false;
        if (!FilledPolygon(cmd, rect, std::move(outline), poly, fan)) return;
        if (fan) {
            painter.FillTextured(poly, m, rect, ToSdl(color), nullptr);
            return;
        }
        for (Vec2& p : poly) p = m.Apply(p);
        painter.FillFeathered(std::move(poly), ToSdl(color));
    }

    // ---- sprites ----

    void DrawPlaceholder(const DrawCommand& cmd, const Affine& m, Color color) {
        // Soft and neutral: a missing picture should be noticed in testing, not scream at players.
        DrawCommand shape = cmd;
        shape.cornerRadius = std::min(cmd.localRect.w, cmd.localRect.h) * 0.12f;
        DrawShape(shape, m, Color(0.82f, 0.84f, 0.88f, 0.55f * color.a));
    }

    // The picture drawn whole through m, clipped to the pixels of part; false when it cannot be
    // drawn into the frame buffer directly.
    bool TransformedPart(const SdlTexture& tex, const Rect& rect, const Affine& m, SDL_Color tint,
                         const SDL_FRect& part) {
        SDL_Rect saved;
        SDL_RenderGetClipRect(r, &saved);
        const int x0 = static_cast<int>(std::lround(part.x)), y0 = static_cast<int>(std::lround(part.y));
        SDL_Rect crop{x0, y0, static_cast<int>(std::lround(part.x + part.w)) - x0,
                      static_cast<int>(std::lround(part.y + part.h)) - y0};
        const SDL_Rect current = SDL_RectEmpty(&saved) ? outputRect : saved;
        if (!SDL_IntersectRect(&crop, &current, &crop)) return true;
        SDL_RenderSetClipRect(r, &crop);
        const bool drawn = painter.PictureTransformed(tex, rect, m, tint);
        SDL_RenderSetClipRect(r, SDL_RectEmpty(&saved) ? nullptr : &saved);
        return drawn;
    }

    void DrawSprite(const DrawCommand& cmd, const Affine& m, Color color) {
        const SpriteSource& src = cache.Source(cmd.sprite);
        if (!src.valid) {
            DrawPlaceholder(cmd, m, color);
            return;
        }
        Rect rect = cmd.preserveAspect ? FitAspect(cmd.localRect, src.nativeSize) : cmd.localRect;
        if (rect.w <= 0 || rect.h <= 0) return;
        Vec2 axis = m.AxisScale();
        const auto wait = color.a < 1.0f ? SdlTextureCache::Wait::Defer : SdlTextureCache::Wait::Now;
        const SdlTexture* tex = cache.Sprite(cmd.sprite, src, rect.w * axis.x, rect.h * axis.y, wait);
        if (!tex) {
            if (!cache.Pending()) DrawPlaceholder(cmd, m, color);
            return;
        }
        SDL_Color tint = ToSdl(color);
        const bool radial = cmd.fillMethod == FillMethod::Radial360 && cmd.fillAmount < 1.0f;
        if (IsUpright(m) && !radial) {
            // Straight copy: the software renderer filters these, so downscaled rasters stay smooth.
            float amount = cmd.fillMethod == FillMethod::None ? 1.0f : Clamp01(cmd.fillAmount);
            if (amount <= 0.0f) return;
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // in picture space, v down
            if (cmd.fillMethod == FillMethod::Horizontal) {
                if (cmd.fillOrigin == 1)
                    u0 = 1 - amount;
                else
                    u1 = amount;
            } else if (cmd.fillMethod == FillMethod::Vertical) {
                if (cmd.fillOrigin == 1)
                    v1 = amount;
                else
                    v0 = 1 - amount;
            }
            Vec2 p0 = m.Apply({rect.x + rect.w * u0, rect.y + rect.h * (1 - v0)});
            Vec2 p1 = m.Apply({rect.x + rect.w * u1, rect.y + rect.h * (1 - v1)});
            SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
            const float tw = static_cast<float>(tex->contentW), th = static_cast<float>(tex->contentH);
            SDL_Rect srcRect{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
            srcRect.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - srcRect.x);
            srcRect.h = std::max(1, static_cast<int>(std::lround(v1 * th)) - srcRect.y);
            int flip = SDL_FLIP_NONE;
            if (m.a < 0) flip |= SDL_FLIP_HORIZONTAL;
            if (m.d > 0) flip |= SDL_FLIP_VERTICAL;
            // Only what SDL draws needs the SDL texture, made on first use.
            auto throughSdl = [&]() -> SDL_Texture* {
                SDL_Texture* t = cache.Texture(*tex);
                if (!t) return nullptr;
                painter.NoteSdlDraw();
                SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
                SDL_SetTextureAlphaMod(t, tint.a);
                // An opaque picture at full opacity covers what is under it: no blending needed.
                SDL_SetTextureBlendMode(t, tex->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                return t;
            };
            // Where the whole picture sits; a partial fill shows the part of it under dst.
            const Vec2 q0 = m.Apply(rect.Min()), q1 = m.Apply(rect.Max());
            const float fullW = std::fabs(q1.x - q0.x), fullH = std::fabs(q1.y - q0.y);
            PixelRect clip;
            if (flip == SDL_FLIP_NONE && std::fabs(fullW - static_cast<float>(tex->contentW)) <= 1.0f &&
                std::fabs(fullH - static_cast<float>(tex->contentH)) <= 1.0f) {
                // Rasterised at the size it is drawn: copied pixel for pixel on whole pixels, the
                // fast unscaled path of every renderer.
                const SDL_Rect at{static_cast<int>(std::lround(std::min(q0.x, q1.x))) + srcRect.x,
                                  static_cast<int>(std::lround(std::min(q0.y, q1.y))) + srcRect.y, srcRect.w,
                                  srcRect.h};
                if (tex->HasPicture() && painter.Direct(&clip))
                    PixelBlend::Copy(painter.Screen(), clip, tex->Picture(true),
                                     {srcRect.x, srcRect.y, srcRect.w, srcRect.h}, at.x, at.y,
                                     {tint.r, tint.g, tint.b, tint.a});
                else if (SDL_Texture* t = throughSdl())
                    SDL_RenderCopy(r, t, &srcRect, &at);
            } else if (amount >= 1.0f && painter.PictureTransformed(*tex, rect, m, tint)) {
                // Scaled or mirrored, straight into the frame buffer.
            } else if (amount < 1.0f && tex->HasPicture() && TransformedPart(*tex, rect, m, tint, dst)) {
                // A bar of a scaled picture: the whole picture seen through a narrower clip.
            } else if (SDL_Texture* t = throughSdl()) {
                if (flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(r, t, &srcRect, &dst);
                else
                    SDL_RenderCopyExF(r, t, &srcRect, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            }
            return;
        }
        const bool whole = cmd.fillMethod == FillMethod::None || cmd.fillAmount >= 1.0f;
        if (whole && painter.PictureTransformed(*tex, rect, m, tint)) return;
        std::vector<Vec2> poly;
        bool fan = false;
        if (!FilledPolygon(cmd, rect, RoundedOutline(rect, 0.0f, 1), poly, fan)) return;
        painter.FillTextured(poly, m, rect, tint, tex);
    }

    // ---- text ----

    void DrawText(const DrawCommand& cmd, const Affine& m, Color color) {
        if (!cmd.text) return;
        const TextLayout& layout = *cmd.text;
        if (layout.fontSize <= 0) return;
        Vec2 axis = m.AxisScale();
        float pixelSizeF = layout.fontSize * axis.y;
        if (pixelSizeF < 1.0f) return;
        // Rendered at the whole pixel size it shows at; one texture pixel per screen pixel when upright.
        int pixelSize = static_cast<int>(std::lround(pixelSizeF));
        float unitsPerPixel = layout.fontSize / static_cast<float>(pixelSize);
        bool upright = IsUpright(m) && m.a > 0 && m.d < 0 && std::fabs(axis.x - axis.y) <= 1e-3f * axis.y;
        for (const TextLine& line : layout.lines) {
            for (const TextRun& run : line.runs) {
                Color c = run.hasColor ? Color(run.color.r, run.color.g, run.color.b, run.color.a * color.a) : color;
                const SdlTexture* tex =
                    cache.Text(run, pixelSize, c.a < 1.0f ? SdlTextureCache::Wait::Defer : SdlTextureCache::Wait::Now);
                if (!tex) continue;
                SDL_Color tint = ToSdl(c);
                if (tint.a == 0) continue;
                Vec2 topLeft{run.x, line.baseline + static_cast<float>(tex->baseline) * unitsPerPixel};
                if (upright) {
                    Vec2 p = m.Apply(topLeft);
                    SDL_FRect dst{std::round(p.x), std::round(p.y), static_cast<float>(tex->w),
                                  static_cast<float>(tex->h)};
                    PixelRect clip;
                    if (tex->HasPicture() && painter.Direct(&clip)) {
                        PixelBlend::Copy(painter.Screen(), clip, tex->Picture(), {0, 0, tex->w, tex->h},
                                         static_cast<int>(dst.x), static_cast<int>(dst.y),
                                         {tint.r, tint.g, tint.b, tint.a});
                        continue;
                    }
                    SDL_Texture* t = cache.Texture(*tex);
                    if (!t) continue;
                    painter.NoteSdlDraw();
                    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
                    SDL_SetTextureAlphaMod(t, tint.a);
                    SDL_RenderCopyF(r, t, nullptr, &dst);
                } else {
                    Rect local{topLeft.x, topLeft.y - static_cast<float>(tex->h) * unitsPerPixel,
                               static_cast<float>(tex->w) * unitsPerPixel, static_cast<float>(tex->h) * unitsPerPixel};
                    painter.FillTextured(RoundedOutline(local, 0.0f, 1), m, local, tint, tex);
                }
            }
        }
    }

    // ---- commands ----

    void DrawOne(const DrawCommand& cmd, const SDL_Rect* bound) {
        Color color = cmd.color;
        if (color.a <= 0.0f) return;
        if (!SetClip(cmd, bound)) return;
        if (cmd.kind == DrawKind::Geometry) {
            painter.FreeGeometry(cmd, color, canvasToPixel);
            return;
        }
        Affine m = canvasToPixel * cmd.transform;
        if (std::fabs(m.Determinant()) < 1e-9f) return;
        switch (cmd.kind) {
            case DrawKind::Shape:
                DrawShape(cmd, m, color);
                break;
            case DrawKind::Sprite:
                DrawSprite(cmd, m, color);
                break;
            case DrawKind::Text:
                DrawText(cmd, m, color);
                break;
            case DrawKind::Geometry:
                break;
        }
    }

    // ---- masks ----

    bool MaskPixelBounds(const DrawMask& mask, SDL_Rect& out) {
        Affine m = canvasToPixel * mask.transform;
        const Rect& lr = mask.localRect;
        Vec2 corners[4] = {m.Apply(lr.Min()), m.Apply({lr.x + lr.w, lr.y}), m.Apply(lr.Max()),
                           m.Apply({lr.x, lr.y + lr.h})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (Vec2 c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        SDL_Rect box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
        box.w = static_cast<int>(std::ceil(x1)) + 1 - box.x;
        box.h = static_cast<int>(std::ceil(y1)) + 1 - box.y;
        return SDL_IntersectRect(&box, &outputRect, &out) == SDL_TRUE;
    }

    void DrawMaskShape(const DrawMask& mask) {
        DrawCommand shape;
        shape.transform = mask.transform;
        shape.localRect = mask.localRect;
        shape.cornerRadius = mask.cornerRadius;
        shape.color = Color::White();
        Affine m = canvasToPixel * mask.transform;
        if (std::fabs(m.Determinant()) < 1e-9f) return;
        if (!mask.sprite.empty()) {
            shape.kind = DrawKind::Sprite;
            shape.sprite = mask.sprite;
            const SpriteSource& src = cache.Source(mask.sprite);
            if (src.valid) {
                DrawSprite(shape, m, Color::White());
                return;
            }
        }
        DrawShape(shape, m, Color::White());
    }

    void DrawMasked(const DrawList& list, size_t begin, size_t end, const DrawMask& mask, const SDL_Rect* region) {
        SDL_Rect box;
        if (!MaskPixelBounds(mask, box)) return;
        if (region && !SDL_IntersectRect(&box, region, &box)) return;
        auto drawContent = [&] {
            for (size_t i = begin; i < end; ++i) DrawOne(list.commands[i], &box);
        };
        auto warn = [this](const std::string& key, const std::string& line) { cache.WarnOnce(key, line); };
        if (directScreen.pixels && masks.CompositeInMemory(painter, box, drawContent, [&] { DrawMaskShape(mask); })) {
            ++maskPasses;
            return;
        }
        if (masks.Composite(
                r, outputRect, box, drawContent, [&] { DrawMaskShape(mask); }, warn)) {
            ++maskPasses;
            return;
        }
        drawContent();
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
                if (MaskPixelBounds(*mask, b)) print.box = {b.x, b.y, b.w, b.h};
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
                DrawOne(list.commands[unit.begin], region);
            else
                DrawMasked(list, unit.begin, unit.end, list.masks[static_cast<size_t>(unit.mask)], region);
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
        maskPasses = 0;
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
    return impl->cache.WaitForRasters(deadline);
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
    s.maskPasses = impl->maskPasses;
    s.pixelMasks = impl->BoundAlive() && impl->masks.HasTargets();
    s.gpuMasks = impl->masks.UsesGpu();
    s.overBackdrop = impl->overBackdrop;
    return s;
}

}  // namespace Engine
