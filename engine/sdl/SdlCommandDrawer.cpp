#include "engine/sdl/SdlCommandDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/ShapeGeometry.h"
#include "engine/render/TextLayout.h"
#include "engine/sdl/SdlGeometryPainter.h"
#include "engine/sdl/SdlMaskCompositor.h"
#include "engine/sdl/SdlTextureCache.h"

namespace Engine {

using namespace ShapeGeometry;

bool SdlCommandDrawer::SetClip(const DrawCommand& cmd, const SDL_Rect* bound) {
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

template <class Draw>
bool SdlCommandDrawer::Cropped(float x0, float y0, float x1, float y1, const Draw& draw) {
    SDL_Rect saved;
    SDL_RenderGetClipRect(r, &saved);
    const int cx0 = static_cast<int>(std::lround(x0)), cy0 = static_cast<int>(std::lround(y0));
    SDL_Rect crop{cx0, cy0, static_cast<int>(std::lround(x1)) - cx0, static_cast<int>(std::lround(y1)) - cy0};
    const SDL_Rect current = SDL_RectEmpty(&saved) ? outputRect : saved;
    if (!SDL_IntersectRect(&crop, &current, &crop)) return true;
    SDL_RenderSetClipRect(r, &crop);
    const bool drawn = draw();
    SDL_RenderSetClipRect(r, SDL_RectEmpty(&saved) ? nullptr : &saved);
    return drawn;
}

void SdlCommandDrawer::DrawShape(const DrawCommand& cmd, const Affine& m, Color color) {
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
        Vec2 p0 = m.Apply(rect.Min()), p1 = m.Apply(rect.Max());
        auto draw = [&] {
            painter.DrawUprightRounded(p0.x, p0.y, p1.x, p1.y, radius * axis.x, radius * axis.y, ToSdl(color));
            return true;
        };
        if (amount < 1.0f && (cmd.fillMethod == FillMethod::Horizontal || cmd.fillMethod == FillMethod::Vertical)) {
            Rect part = rect;
            if (cmd.fillMethod == FillMethod::Horizontal) {
                part.w = rect.w * amount;
                if (cmd.fillOrigin == 1) part.x = rect.x + rect.w - part.w;
            } else {
                part.h = rect.h * amount;
                if (cmd.fillOrigin == 1) part.y = rect.y + rect.h - part.h;
            }
            const Vec2 a = m.Apply(part.Min()), b = m.Apply(part.Max());
            Cropped(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), draw);
        } else {
            draw();
        }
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

void SdlCommandDrawer::DrawPlaceholder(const DrawCommand& cmd, const Affine& m, Color color) {
    // Soft and neutral: a missing picture should be noticed in testing, not scream at players.
    DrawCommand shape = cmd;
    shape.cornerRadius = std::min(cmd.localRect.w, cmd.localRect.h) * 0.12f;
    DrawShape(shape, m, Color(0.82f, 0.84f, 0.88f, 0.55f * color.a));
}

void SdlCommandDrawer::DrawSprite(const DrawCommand& cmd, const Affine& m, Color color) {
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
                              static_cast<int>(std::lround(std::min(q0.y, q1.y))) + srcRect.y, srcRect.w, srcRect.h};
            if (tex->HasPicture() && painter.Direct(&clip))
                PixelBlend::Copy(painter.Screen(), clip, tex->Picture(true),
                                 {srcRect.x, srcRect.y, srcRect.w, srcRect.h}, at.x, at.y,
                                 {tint.r, tint.g, tint.b, tint.a});
            else if (SDL_Texture* t = throughSdl())
                SDL_RenderCopy(r, t, &srcRect, &at);
        } else if (amount >= 1.0f && painter.PictureTransformed(*tex, rect, m, tint)) {
            // Scaled or mirrored, straight into the frame buffer.
        } else if (amount < 1.0f && tex->HasPicture() && Cropped(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, [&] {
                       return painter.PictureTransformed(*tex, rect, m, tint);
                   })) {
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

void SdlCommandDrawer::DrawText(const DrawCommand& cmd, const Affine& m, Color color) {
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
                SDL_FRect dst{std::round(p.x), std::round(p.y), static_cast<float>(tex->w), static_cast<float>(tex->h)};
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

void SdlCommandDrawer::DrawOne(const DrawCommand& cmd, const SDL_Rect* bound) {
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

bool SdlCommandDrawer::MaskPixelBounds(const DrawMask& mask, SDL_Rect& out) {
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

void SdlCommandDrawer::DrawMaskShape(const DrawMask& mask) {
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

void SdlCommandDrawer::DrawMasked(const DrawList& list, size_t begin, size_t end, const DrawMask& mask,
                                  const SDL_Rect* region) {
    SDL_Rect box;
    if (!MaskPixelBounds(mask, box)) return;
    if (region && !SDL_IntersectRect(&box, region, &box)) return;
    auto drawContent = [&] {
        for (size_t i = begin; i < end; ++i) DrawOne(list.commands[i], &box);
    };
    auto warn = [this](const std::string& key, const std::string& line) { cache.WarnOnce(key, line); };
    if (masksInMemory && masks.CompositeInMemory(painter, box, drawContent, [&] { DrawMaskShape(mask); })) {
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

}  // namespace Engine
