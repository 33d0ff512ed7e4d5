#include "engine/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Image.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

constexpr size_t kTextCacheCap = 600;
constexpr size_t kSvgCacheCap = 300;
constexpr float kTwoPi = 2.0f * kPi;

SDL_Color ToSdl(const Color& c) { return {c.R8(), c.G8(), c.B8(), c.A8()}; }

bool Upright(const Affine& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f; }

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Normalized(Vec2 v) {
    float len = v.Length();
    return len > 1e-6f ? v / len : Vec2{};
}

// Segments per quarter circle so the chord never strays more than a tenth of a pixel from the
// arc: any coarser and large pill ends show facets.
int CornerSegments(float radiusPixels) {
    if (radiusPixels < 0.75f) return 1;
    float step = 2.0f * std::acos(std::max(-1.0f, 1.0f - 0.1f / radiusPixels));
    int n = static_cast<int>(std::ceil((kPi * 0.5f) / std::max(step, 1e-3f)));
    return std::clamp(n, 2, 64);
}

// Counter-clockwise outline of a (rounded) rectangle in local units.
std::vector<Vec2> RoundedOutline(const Rect& r, float radius, int segments) {
    std::vector<Vec2> out;
    if (radius <= 0.0f) {
        out = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        return out;
    }
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    out.reserve(4 * (segments + 1));
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segments; ++s) {
            float a = starts[c] + (0.5f * kPi) * static_cast<float>(s) / static_cast<float>(segments);
            out.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    }
    return out;
}

// Keeps the part of a convex polygon where dot(n, p) <= d.
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d) {
    std::vector<Vec2> out;
    const size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % count];
        float da = Dot(n, a) - d, db = Dot(n, b) - d;
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(Vec2::Lerp(a, b, da / (da - db)));
    }
    return out;
}

// Where the ray from c along dir leaves the convex polygon around c.
Vec2 RayExit(const std::vector<Vec2>& poly, Vec2 c, Vec2 dir) {
    float best = -1.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vec2 e = b - a;
        float den = Cross(dir, e);
        if (std::fabs(den) < 1e-9f) continue;
        float s = Cross(a - c, e) / den;
        float u = Cross(a - c, dir) / den;
        if (s >= 0 && u >= -1e-4f && u <= 1.0001f && (best < 0 || s < best)) best = s;
    }
    return best < 0 ? c : c + dir * best;
}

// The filled part of an image in local units: a convex polygon, or a fan around its first
// point for the radial fill. False when nothing is left to draw.
bool FilledPolygon(const DrawCommand& cmd, const Rect& r, std::vector<Vec2> outline, std::vector<Vec2>& out,
                   bool& fan) {
    fan = false;
    const float amount = Clamp01(cmd.fillAmount);
    if (cmd.fillMethod == FillMethod::None || amount >= 1.0f) {
        out = std::move(outline);
        return out.size() >= 3;
    }
    if (amount <= 0.0f) return false;
    switch (cmd.fillMethod) {
        case FillMethod::Horizontal:
            out = cmd.fillOrigin == 1 ? ClipHalfPlane(outline, {-1, 0}, -(r.x + r.w * (1.0f - amount)))
                                      : ClipHalfPlane(outline, {1, 0}, r.x + r.w * amount);
            return out.size() >= 3;
        case FillMethod::Vertical:
            out = cmd.fillOrigin == 1 ? ClipHalfPlane(outline, {0, -1}, -(r.y + r.h * (1.0f - amount)))
                                      : ClipHalfPlane(outline, {0, 1}, r.y + r.h * amount);
            return out.size() >= 3;
        case FillMethod::Radial360: {
            const Vec2 c = r.Center();
            const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
            const float a0 = starts[std::clamp(cmd.fillOrigin, 0, 3)];
            const float sweep = kTwoPi * amount;
            // Clockwise on screen is clockwise in y-up local space too: the angle decreases.
            const float dirSign = cmd.fillClockwise ? -1.0f : 1.0f;
            struct Point {
                float t;
                Vec2 p;
            };
            std::vector<Point> inside;
            for (Vec2 p : outline) {
                float theta = std::atan2(p.y - c.y, p.x - c.x);
                float t = std::fmod(dirSign * (theta - a0), kTwoPi);
                if (t < 0) t += kTwoPi;
                if (t > 1e-4f && t < sweep - 1e-4f) inside.push_back({t, p});
            }
            std::sort(inside.begin(), inside.end(), [](const Point& x, const Point& y) { return x.t < y.t; });
            out.clear();
            out.push_back(c);
            out.push_back(RayExit(outline, c, {std::cos(a0), std::sin(a0)}));
            for (const auto& pt : inside) out.push_back(pt.p);
            float a1 = a0 + dirSign * sweep;
            out.push_back(RayExit(outline, c, {std::cos(a1), std::sin(a1)}));
            fan = true;
            return true;
        }
        case FillMethod::None: break;
    }
    out = std::move(outline);
    return true;
}

int SvgBucket(float pixels) {
    int p = std::max(1, static_cast<int>(std::ceil(pixels - 0.01f)));
    int step = p <= 64 ? 4 : (p <= 256 ? 8 : 16);
    return std::min(4096, (p + step - 1) / step * step);
}

}  // namespace

struct SdlRenderer::Impl {
    std::shared_ptr<SdlContextSlot> slot;
    uint32_t boundGeneration = 0;  // the context the cached textures belong to
    SDL_Renderer* r = nullptr;  // valid during Render only
    SdlFontLibrary* fonts = nullptr;
    Color letterbox = Color::Hex(0x15161A);
    uint32_t epoch = 0;
    uint64_t frame = 0;

    // Canvas units to output pixels for this frame.
    Affine canvasToPixel;
    Vec2 output;
    SDL_Rect outputRect{0, 0, 0, 0};
    int maskPasses = 0;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int contentW = 0, contentH = 0;  // the part the picture covers (an SVG raster's last row may be partial)
        int baseline = 0;  // text only
        uint64_t lastUse = 0;
        std::string base;  // SVG rasters: the sprite path and the raster width
        int size = 0;
    };
    struct SpriteSource {
        bool valid = false;
        bool svg = false;
        std::filesystem::path file;
        Vec2 nativeSize;
    };
    const Resources* sourcesFrom = nullptr;
    std::unordered_map<std::string, SpriteSource> sources;
    std::unordered_map<std::string, Texture> pngs;
    std::unordered_map<std::string, Texture> svgs;
    std::unordered_map<std::string, std::vector<int>> svgWidths;  // raster widths cached per path
    std::unordered_map<std::string, uint64_t> svgWanted;          // path@width -> last frame asked for
    std::unordered_map<std::string, Texture> texts;
    std::unordered_map<int, Texture> discs;  // by radius in pixels
    std::unordered_set<std::string> warned;

    // Offscreen targets for shaped masks, as large as the output.
    SDL_Texture* contentTarget = nullptr;
    SDL_Texture* maskTarget = nullptr;
    SDL_Texture* composite = nullptr;
    int targetW = 0, targetH = 0;
    bool blendProbed = false;
    bool gpuMasks = false;
    SDL_BlendMode multiplyByAlpha = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedOver = SDL_BLENDMODE_INVALID;
    std::vector<Uint32> contentPixels, maskPixels;

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<int> spaced;
    bool softwareRenderer = false;

    ~Impl() { DropTextures(BoundAlive()); }

    // True while the context the textures were made with is still open.
    bool BoundAlive() const { return boundGeneration == slot->generation && !slot->context.expired(); }

    void DropTextures(bool rendererAlive) {
        // Once the SDL renderer is gone its textures went with it.
        auto drop = [&](std::unordered_map<std::string, Texture>& cache) {
            if (rendererAlive)
                for (auto& [key, t] : cache) SDL_DestroyTexture(t.texture);
            cache.clear();
        };
        drop(pngs);
        drop(svgs);
        drop(texts);
        if (rendererAlive)
            for (auto& [radius, t] : discs) SDL_DestroyTexture(t.texture);
        discs.clear();
        svgWidths.clear();
        svgWanted.clear();
        for (SDL_Texture** t : {&contentTarget, &maskTarget, &composite}) {
            if (rendererAlive && *t) SDL_DestroyTexture(*t);
            *t = nullptr;
        }
        targetW = targetH = 0;
        sources.clear();
    }

    void WarnOnce(const std::string& key, const std::string& line) {
        if (warned.insert(key).second) Log::Warn(line);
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

    void Geometry(SDL_Texture* texture) {
        if (vertices.empty() || indices.empty()) return;
        if (softwareRenderer && indices.size() > 3) {
            // SDL's software renderer turns two neighbouring triangles that share an edge and
            // look like halves of an upright rectangle into one rectangle fill, and gets it
            // wrong for fans (a square turned 45 degrees comes out as two squares). An empty
            // triangle between every pair keeps it from pairing them up.
            const int spacer = static_cast<int>(vertices.size());
            SDL_Vertex blank = vertices[0];
            blank.color.a = 0;
            vertices.push_back(blank);
            spaced.clear();
            spaced.reserve(indices.size() * 2);
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                if (i > 0) spaced.insert(spaced.end(), {spacer, spacer, spacer});
                spaced.insert(spaced.end(), {indices[i], indices[i + 1], indices[i + 2]});
            }
            indices.swap(spaced);
        }
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    // ---- shapes ----

    // Fills a convex pixel-space polygon with a one-pixel feathered edge for smooth borders.
    void FillFeathered(std::vector<Vec2> px, SDL_Color color) {
        std::vector<Vec2> pts;
        pts.reserve(px.size());
        for (Vec2 p : px)
            if (pts.empty() || Vec2::Distance(p, pts.back()) > 0.05f) pts.push_back(p);
        while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= 0.05f) pts.pop_back();
        const size_t n = pts.size();
        if (n < 3) return;
        float area = 0.0f;
        for (size_t i = 0; i < n; ++i) area += Cross(pts[i], pts[(i + 1) % n]);
        const float side = area >= 0 ? 1.0f : -1.0f;
        auto edgeNormal = [&](Vec2 a, Vec2 b) {
            Vec2 e = Normalized(b - a);
            return Vec2{e.y, -e.x} * side;
        };
        Vec2 centre;
        for (Vec2 p : pts) centre += p;
        centre = centre / static_cast<float>(n);

        vertices.clear();
        indices.clear();
        SDL_Color clear{color.r, color.g, color.b, 0};
        vertices.push_back({{centre.x, centre.y}, color, {0, 0}});
        for (int ring = 0; ring < 2; ++ring) {
            for (size_t i = 0; i < n; ++i) {
                Vec2 n0 = edgeNormal(pts[(i + n - 1) % n], pts[i]);
                Vec2 n1 = edgeNormal(pts[i], pts[(i + 1) % n]);
                Vec2 nv = Normalized(n0 + n1);
                float miter = 0.5f / std::max(Dot(nv, n1), 0.25f);
                Vec2 p = ring == 0 ? pts[i] - nv * miter : pts[i] + nv * miter;
                vertices.push_back({{p.x, p.y}, ring == 0 ? color : clear, {0, 0}});
            }
        }
        const int ni = static_cast<int>(n);
        const bool opaque = color.a == 255;
        for (int i = 0; i < ni; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % ni});
        if (opaque) {
            // The solid inside needs no blending; only the feathered ring does.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            Geometry(nullptr);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            indices.clear();
        }
        for (int i = 0; i < ni; ++i) {
            int j = (i + 1) % ni;
            indices.insert(indices.end(), {1 + i, 1 + ni + i, 1 + ni + j, 1 + i, 1 + ni + j, 1 + j});
        }
        Geometry(nullptr);
    }

    // Triangles of a local polygon (convex, or a fan around its first point) with texture
    // coordinates across uvRect.
    void FillTextured(const std::vector<Vec2>& local, const Affine& m, const Rect& uvRect, SDL_Color color,
                      SDL_Texture* texture, Vec2 uvScale = {1.0f, 1.0f}) {
        vertices.clear();
        indices.clear();
        for (Vec2 p : local) {
            Vec2 q = m.Apply(p);
            float u = (uvRect.w != 0 ? (p.x - uvRect.x) / uvRect.w : 0.0f) * uvScale.x;
            float v = (uvRect.h != 0 ? 1.0f - (p.y - uvRect.y) / uvRect.h : 0.0f) * uvScale.y;
            vertices.push_back({{q.x, q.y}, color, {u, v}});
        }
        for (int i = 1; i + 1 < static_cast<int>(local.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
        Geometry(texture);
    }

    void FillRectPixels(const SDL_Rect& box, SDL_Color c) {
        if (box.w <= 0 || box.h <= 0) return;
        // Opaque needs no blending, and skipping it is much faster in software.
        if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, &box);
        if (c.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }

    // A white disc with exact edge coverage, 2R pixels across; its quarters are the corners of
    // upright rounded rectangles.
    SDL_Texture* Disc(int radius) {
        auto it = discs.find(radius);
        if (it != discs.end()) {
            it->second.lastUse = frame;
            return it->second.texture;
        }
        const int size = radius * 2;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        Texture t;
        if (s) {
            auto* px = static_cast<Uint32*>(s->pixels);
            const float rr = static_cast<float>(radius);
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    float dx = static_cast<float>(x) + 0.5f - rr, dy = static_cast<float>(y) + 0.5f - rr;
                    float coverage = std::clamp(rr - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                    auto a = static_cast<Uint32>(std::lround(coverage * 255.0f));
                    px[y * (s->pitch / 4) + x] = (a << 24) | 0xFFFFFFu;
                }
            }
            t.texture = Upload(s);
            t.w = t.h = size;
            SDL_FreeSurface(s);
        }
        t.lastUse = frame;
        discs[radius] = t;
        return t.texture;
    }

    // Upright (rounded) rectangle on whole pixels: four disc quarters for the corners and three
    // plain bands between them, none overlapping, so translucent colours blend once everywhere.
    void DrawUprightRounded(float px0, float py0, float px1, float py1, float rx, float ry, SDL_Color c) {
        int x0 = static_cast<int>(std::lround(std::min(px0, px1))), x1 = static_cast<int>(std::lround(std::max(px0, px1)));
        int y0 = static_cast<int>(std::lround(std::min(py0, py1))), y1 = static_cast<int>(std::lround(std::max(py0, py1)));
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return;
        int cx = std::clamp(static_cast<int>(std::lround(rx)), 0, w / 2);
        int cy = std::clamp(static_cast<int>(std::lround(ry)), 0, h / 2);
        SDL_Texture* disc = cx >= 1 && cy >= 1 ? Disc(std::max(cx, cy)) : nullptr;
        if (!disc) {
            FillRectPixels({x0, y0, w, h}, c);
            return;
        }
        const int d = std::max(cx, cy);
        SDL_SetTextureColorMod(disc, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(disc, c.a);
        const SDL_Rect quarters[4] = {{0, 0, d, d}, {d, 0, d, d}, {0, d, d, d}, {d, d, d, d}};
        const SDL_Rect corners[4] = {{x0, y0, cx, cy}, {x1 - cx, y0, cx, cy}, {x0, y1 - cy, cx, cy}, {x1 - cx, y1 - cy, cx, cy}};
        for (int i = 0; i < 4; ++i) SDL_RenderCopy(r, disc, &quarters[i], &corners[i]);
        FillRectPixels({x0 + cx, y0, w - 2 * cx, cy}, c);
        FillRectPixels({x0 + cx, y1 - cy, w - 2 * cx, cy}, c);
        FillRectPixels({x0, y0 + cy, w, h - 2 * cy}, c);
    }

    void DrawShape(const DrawCommand& cmd, const Affine& m, Color color) {
        const Rect& rect = cmd.localRect;
        if (rect.w <= 0 || rect.h <= 0) return;
        float radius = std::clamp(cmd.cornerRadius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
        Vec2 axis = m.AxisScale();
        const bool radial = cmd.fillMethod == FillMethod::Radial360 && cmd.fillAmount < 1.0f;
        if (Upright(m) && !radial) {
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
            DrawUprightRounded(p0.x, p0.y, p1.x, p1.y, radius * axis.x, radius * axis.y, ToSdl(color));
            if (cropped) SDL_RenderSetClipRect(r, SDL_RectEmpty(&saved) ? nullptr : &saved);
            return;
        }
        auto outline = RoundedOutline(rect, radius, CornerSegments(radius * std::max(axis.x, axis.y)));
        std::vector<Vec2> poly;
        bool fan = false;
        if (!FilledPolygon(cmd, rect, std::move(outline), poly, fan)) return;
        if (fan) {
            FillTextured(poly, m, rect, ToSdl(color), nullptr);
            return;
        }
        for (Vec2& p : poly) p = m.Apply(p);
        FillFeathered(std::move(poly), ToSdl(color));
    }

    // ---- sprites ----

    const SpriteSource& Source(const std::string& path) {
        Runtime* rt = Runtime::Current();
        const Resources* res = rt && rt->GetResources() ? rt->GetResources() : &Resources::Instance();
        if (res != sourcesFrom) {
            sources.clear();
            sourcesFrom = res;
        }
        auto it = sources.find(path);
        if (it != sources.end()) return it->second;
        SpriteSource src;
        {
            if (auto file = res->FindFile(path, {".svg", ".png"})) {
                src.file = *file;
                std::string ext = src.file.extension().string();
                std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
                src.svg = ext == ".svg";
                if (auto size = Image::ReadPictureSize(src.file)) {
                    src.nativeSize = *size;
                    src.valid = size->x > 0 && size->y > 0;
                }
                if (!src.valid) WarnOnce(path, "sprite " + path + ": cannot read " + src.file.string());
            } else {
                WarnOnce(path, "sprite " + path + " not found");
            }
        }
        return sources.emplace(path, std::move(src)).first->second;
    }

    SDL_Texture* Upload(SDL_Surface* surface) {
        if (!surface) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    // The sprite's texture for drawing it pixelsWide x pixelsHigh on screen.
    const Texture* SpriteTexture(const std::string& path, const SpriteSource& src, float pixelsWide, float pixelsHigh) {
        if (!src.svg) {
            auto it = pngs.find(path);
            if (it == pngs.end()) {
                Texture t;
                SDL_Surface* s = IMG_Load(src.file.string().c_str());
                t.texture = Upload(s);
                if (s) {
                    t.w = t.contentW = s->w;
                    t.h = t.contentH = s->h;
                    SDL_FreeSurface(s);
                }
                if (!t.texture) WarnOnce(path + "#load", "sprite " + path + ": " + IMG_GetError());
                it = pngs.emplace(path, t).first;
            }
            it->second.lastUse = frame;
            return it->second.texture ? &it->second : nullptr;
        }
        // SVGs are rasterised at the drawn size, in steps so a resize or a small scale tween does
        // not make a new raster every frame.
        float scale = std::max(pixelsWide / src.nativeSize.x, pixelsHigh / src.nativeSize.y);
        int width = SvgBucket(std::max(1.0f, src.nativeSize.x * scale));
        std::string key = path + "@" + std::to_string(width);
        auto it = svgs.find(key);
        if (it == svgs.end()) {
            // While the size keeps changing (a pop or a zoom) a raster of a nearby size stands in;
            // once the same size is asked for two frames running it gets its own sharp one.
            uint64_t& wanted = svgWanted[key];
            bool settled = wanted + 1 == frame;
            wanted = frame;
            if (!settled) {
                int best = 0;
                for (int w : svgWidths[path]) {
                    if (w * 2 < width || w > width * 2) continue;
                    bool better = best == 0 || (w >= width ? (best < width || w < best) : (best < width && w > best));
                    if (better) best = w;
                }
                if (best > 0) {
                    auto stand = svgs.find(path + "@" + std::to_string(best));
                    if (stand != svgs.end() && stand->second.texture) {
                        stand->second.lastUse = frame;
                        return &stand->second;
                    }
                }
            }
            Texture t;
            SDL_RWops* rw = SDL_RWFromFile(src.file.string().c_str(), "rb");
            SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
            if (rw) SDL_RWclose(rw);
            t.texture = Upload(s);
            if (s) {
                t.w = t.contentW = s->w;
                t.h = t.contentH = s->h;
                // The raster is rounded up to whole pixels; leave out a last row or column the
                // picture only partly covers, or it shows as a faint line at the edge.
                float exactH = src.nativeSize.y * static_cast<float>(width) / src.nativeSize.x;
                t.contentH = std::clamp(static_cast<int>(std::floor(exactH + 0.05f)), 1, t.h);
                SDL_FreeSurface(s);
            }
            if (!t.texture) WarnOnce(path + "#load", "sprite " + path + ": cannot rasterise " + src.file.string());
            t.base = path;
            t.size = width;
            svgWidths[path].push_back(width);
            it = svgs.emplace(std::move(key), t).first;
        }
        it->second.lastUse = frame;
        return it->second.texture ? &it->second : nullptr;
    }

    void DrawPlaceholder(const DrawCommand& cmd, const Affine& m, Color color) {
        // Soft and neutral: a missing picture should be noticed in testing, not scream at players.
        DrawCommand shape = cmd;
        shape.cornerRadius = std::min(cmd.localRect.w, cmd.localRect.h) * 0.12f;
        DrawShape(shape, m, Color(0.82f, 0.84f, 0.88f, 0.55f * color.a));
    }

    static Rect FitAspect(const Rect& r, Vec2 native) {
        if (native.x <= 0 || native.y <= 0 || r.w <= 0 || r.h <= 0) return r;
        float s = std::min(r.w / native.x, r.h / native.y);
        Vec2 size = native * s;
        return {r.x + (r.w - size.x) * 0.5f, r.y + (r.h - size.y) * 0.5f, size.x, size.y};
    }

    void DrawSprite(const DrawCommand& cmd, const Affine& m, Color color) {
        const SpriteSource& src = Source(cmd.sprite);
        if (!src.valid) {
            DrawPlaceholder(cmd, m, color);
            return;
        }
        Rect rect = cmd.preserveAspect ? FitAspect(cmd.localRect, src.nativeSize) : cmd.localRect;
        if (rect.w <= 0 || rect.h <= 0) return;
        Vec2 axis = m.AxisScale();
        const Texture* tex = SpriteTexture(cmd.sprite, src, rect.w * axis.x, rect.h * axis.y);
        if (!tex) {
            DrawPlaceholder(cmd, m, color);
            return;
        }
        SDL_Color tint = ToSdl(color);
        const bool radial = cmd.fillMethod == FillMethod::Radial360 && cmd.fillAmount < 1.0f;
        if (Upright(m) && !radial) {
            // Straight copy: the software renderer filters these, so downscaled rasters stay smooth.
            float amount = cmd.fillMethod == FillMethod::None ? 1.0f : Clamp01(cmd.fillAmount);
            if (amount <= 0.0f) return;
            float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // in picture space, v down
            if (cmd.fillMethod == FillMethod::Horizontal) {
                if (cmd.fillOrigin == 1) u0 = 1 - amount;
                else u1 = amount;
            } else if (cmd.fillMethod == FillMethod::Vertical) {
                if (cmd.fillOrigin == 1) v1 = amount;
                else v0 = 1 - amount;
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
            SDL_SetTextureColorMod(tex->texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(tex->texture, tint.a);
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r, tex->texture, &srcRect, &dst);
            else
                SDL_RenderCopyExF(r, tex->texture, &srcRect, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        std::vector<Vec2> poly;
        bool fan = false;
        if (!FilledPolygon(cmd, rect, RoundedOutline(rect, 0.0f, 1), poly, fan)) return;
        FillTextured(poly, m, rect, tint, tex->texture,
                     {static_cast<float>(tex->contentW) / static_cast<float>(tex->w),
                      static_cast<float>(tex->contentH) / static_cast<float>(tex->h)});
    }

    // ---- text ----

    const Texture* TextTexture(const TextRun& run, int pixelSize) {
        std::string key;
        key.reserve(run.text.size() + 12);
        key += static_cast<char>('0' + static_cast<int>(run.font));
        key += std::to_string(pixelSize);
        key += '|';
        key += run.text;
        auto it = texts.find(key);
        if (it == texts.end()) {
            Texture t;
            SDL_Surface* s = fonts ? fonts->RenderRun(run.text, run.font, pixelSize, &t.baseline) : nullptr;
            t.texture = Upload(s);
            if (s) {
                t.w = s->w;
                t.h = s->h;
                SDL_FreeSurface(s);
            }
            it = texts.emplace(std::move(key), t).first;
        }
        it->second.lastUse = frame;
        return it->second.texture ? &it->second : nullptr;
    }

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
        bool upright = Upright(m) && m.a > 0 && m.d < 0 && std::fabs(axis.x - axis.y) <= 1e-3f * axis.y;
        for (const TextLine& line : layout.lines) {
            for (const TextRun& run : line.runs) {
                const Texture* tex = TextTexture(run, pixelSize);
                if (!tex) continue;
                Color c = run.hasColor ? Color(run.color.r, run.color.g, run.color.b, run.color.a * color.a) : color;
                SDL_Color tint = ToSdl(c);
                if (tint.a == 0) continue;
                Vec2 topLeft{run.x, line.baseline + static_cast<float>(tex->baseline) * unitsPerPixel};
                if (upright) {
                    Vec2 p = m.Apply(topLeft);
                    SDL_FRect dst{std::round(p.x), std::round(p.y), static_cast<float>(tex->w), static_cast<float>(tex->h)};
                    SDL_SetTextureColorMod(tex->texture, tint.r, tint.g, tint.b);
                    SDL_SetTextureAlphaMod(tex->texture, tint.a);
                    SDL_RenderCopyF(r, tex->texture, nullptr, &dst);
                } else {
                    Rect local{topLeft.x, topLeft.y - static_cast<float>(tex->h) * unitsPerPixel,
                               static_cast<float>(tex->w) * unitsPerPixel, static_cast<float>(tex->h) * unitsPerPixel};
                    FillTextured(RoundedOutline(local, 0.0f, 1), m, local, tint, tex->texture);
                }
            }
        }
    }

    // ---- free geometry ----

    void DrawGeometry(const DrawCommand& cmd, Color color) {
        if (cmd.vertices.empty()) return;
        SDL_Texture* texture = nullptr;
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        vertices.clear();
        for (const Vertex& v : cmd.vertices) {
            Vec2 p = canvasToPixel.Apply(v.position);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            vertices.push_back({{p.x, p.y}, ToSdl(v.color * color), {v.uv.x, v.uv.y}});
        }
        if (!cmd.texture.empty()) {
            const SpriteSource& src = Source(cmd.texture);
            if (src.valid)
                if (const Texture* t = SpriteTexture(cmd.texture, src, maxX - minX, maxY - minY)) texture = t->texture;
        }
        indices.clear();
        if (cmd.indices.empty()) {
            for (int i = 0; i + 2 < static_cast<int>(cmd.vertices.size()); i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
        } else {
            const int count = static_cast<int>(cmd.vertices.size());
            for (int i : cmd.indices)
                if (i >= 0 && i < count) indices.push_back(i);
            indices.resize(indices.size() / 3 * 3);
        }
        Geometry(texture);
    }

    // ---- commands ----

    void DrawOne(const DrawCommand& cmd, const SDL_Rect* bound) {
        Color color = cmd.color;
        if (color.a <= 0.0f) return;
        if (!SetClip(cmd, bound)) return;
        if (cmd.kind == DrawKind::Geometry) {
            DrawGeometry(cmd, color);
            return;
        }
        Affine m = canvasToPixel * cmd.transform;
        if (std::fabs(m.Determinant()) < 1e-9f) return;
        switch (cmd.kind) {
            case DrawKind::Shape: DrawShape(cmd, m, color); break;
            case DrawKind::Sprite: DrawSprite(cmd, m, color); break;
            case DrawKind::Text: DrawText(cmd, m, color); break;
            case DrawKind::Geometry: break;
        }
    }

    // ---- masks ----

    bool EnsureTargets() {
        int w = outputRect.w, h = outputRect.h;
        if (contentTarget && targetW == w && targetH == h) return true;
        for (SDL_Texture** t : {&contentTarget, &maskTarget, &composite}) {
            if (*t) SDL_DestroyTexture(*t);
            *t = nullptr;
        }
        contentTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        maskTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!contentTarget || !maskTarget) return false;
        targetW = w;
        targetH = h;
        if (!blendProbed) {
            blendProbed = true;
            multiplyByAlpha = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                         SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            premultipliedOver = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                           SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                           SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            gpuMasks = SDL_SetTextureBlendMode(maskTarget, multiplyByAlpha) == 0 &&
                       SDL_SetTextureBlendMode(contentTarget, premultipliedOver) == 0;
        }
        if (gpuMasks) {
            SDL_SetTextureBlendMode(maskTarget, multiplyByAlpha);
            SDL_SetTextureBlendMode(contentTarget, premultipliedOver);
        } else {
            composite = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (!composite) return false;
            SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
        }
        return true;
    }

    bool MaskPixelBounds(const DrawMask& mask, SDL_Rect& out) {
        Affine m = canvasToPixel * mask.transform;
        const Rect& lr = mask.localRect;
        Vec2 corners[4] = {m.Apply(lr.Min()), m.Apply({lr.x + lr.w, lr.y}), m.Apply(lr.Max()), m.Apply({lr.x, lr.y + lr.h})};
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
            const SpriteSource& src = Source(mask.sprite);
            if (src.valid) {
                DrawSprite(shape, m, Color::White());
                return;
            }
        }
        DrawShape(shape, m, Color::White());
    }

    void DrawMasked(const DrawList& list, size_t begin, size_t end, const DrawMask& mask) {
        SDL_Rect box;
        if (!MaskPixelBounds(mask, box)) return;
        if (!EnsureTargets()) {
            WarnOnce("#masks", "render targets unavailable: shaped masks clip to their bounding box");
            for (size_t i = begin; i < end; ++i) DrawOne(list.commands[i], &box);
            return;
        }
        ++maskPasses;
        // Children into one layer, the mask's coverage into another; only the box is ever read.
        auto clearBox = [&] {
            SDL_RenderSetClipRect(r, &box);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            SDL_RenderFillRect(r, &box);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        };
        SDL_SetRenderTarget(r, contentTarget);
        clearBox();
        for (size_t i = begin; i < end; ++i) DrawOne(list.commands[i], &box);
        SDL_SetRenderTarget(r, maskTarget);
        clearBox();
        DrawMaskShape(mask);

        if (gpuMasks) {
            // The layer holds premultiplied colour (blending onto transparent black does that);
            // scale it by the mask's alpha, then lay it over the frame as premultiplied.
            SDL_SetRenderTarget(r, contentTarget);
            SDL_RenderSetClipRect(r, &box);
            SDL_RenderCopy(r, maskTarget, &box, &box);
            SDL_SetRenderTarget(r, nullptr);
            SDL_RenderSetClipRect(r, &box);
            SDL_RenderCopy(r, contentTarget, &box, &box);
            return;
        }
        // Software renderers have no custom blend modes: combine the two layers on the CPU.
        const size_t count = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
        contentPixels.resize(count);
        maskPixels.resize(count);
        const int pitch = box.w * 4;
        bool ok = SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_ARGB8888, maskPixels.data(), pitch) == 0;
        SDL_SetRenderTarget(r, contentTarget);
        ok = ok && SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_ARGB8888, contentPixels.data(), pitch) == 0;
        SDL_SetRenderTarget(r, nullptr);
        if (!ok) {
            WarnOnce("#maskread", std::string("mask read-back failed (") + SDL_GetError() + "): clipping to the box");
            for (size_t i = begin; i < end; ++i) DrawOne(list.commands[i], &box);
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            Uint32 c = contentPixels[i];
            Uint32 ca = c >> 24;
            Uint32 ma = maskPixels[i] >> 24;
            Uint32 a = (ca * ma + 127) / 255;
            if (a == 0) {
                contentPixels[i] = 0;
                continue;
            }
            // Back from premultiplied to straight colour for ordinary blending.
            Uint32 rr = std::min<Uint32>(255, (((c >> 16) & 0xFF) * 255 + ca / 2) / ca);
            Uint32 gg = std::min<Uint32>(255, (((c >> 8) & 0xFF) * 255 + ca / 2) / ca);
            Uint32 bb = std::min<Uint32>(255, ((c & 0xFF) * 255 + ca / 2) / ca);
            contentPixels[i] = (a << 24) | (rr << 16) | (gg << 8) | bb;
        }
        SDL_UpdateTexture(composite, &box, contentPixels.data(), pitch);
        SDL_RenderSetClipRect(r, &box);
        SDL_RenderCopy(r, composite, &box, &box);
    }

    // ---- frame ----

    void Evict(std::unordered_map<std::string, Texture>& cache, size_t cap) {
        if (cache.size() <= cap) return;
        std::vector<std::pair<uint64_t, std::string>> byAge;
        byAge.reserve(cache.size());
        for (auto& [key, t] : cache)
            if (t.lastUse < frame) byAge.emplace_back(t.lastUse, key);
        std::sort(byAge.begin(), byAge.end());
        size_t target = cap * 3 / 4;
        for (auto& [age, key] : byAge) {
            if (cache.size() <= target) break;
            auto it = cache.find(key);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (!it->second.base.empty()) {
                auto& widths = svgWidths[it->second.base];
                widths.erase(std::remove(widths.begin(), widths.end(), it->second.size), widths.end());
            }
            cache.erase(it);
        }
    }

    void Render(const DrawList& list, const Camera& camera) {
        auto ctx = slot->context.lock();
        if (!ctx || !ctx->renderer) return;
        if (boundGeneration != slot->generation) {
            // A new context: the old textures went with the old SDL renderer.
            DropTextures(false);
            blendProbed = false;
            gpuMasks = false;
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
        maskPasses = 0;
        SDL_RendererInfo info;
        softwareRenderer = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;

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
        canvasToPixel = {s * k, 0, 0, -s * k, (vp.x + kReferenceWidth * 0.5f * s) * k,
                         (vp.y + kReferenceHeight * 0.5f * s) * k};

        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_Color clear = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(r);

        const size_t n = list.commands.size();
        for (size_t i = 0; i < n;) {
            int mi = list.commands[i].maskIndex;
            if (mi < 0 || mi >= static_cast<int>(list.masks.size())) {
                DrawOne(list.commands[i], nullptr);
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < n && list.commands[j].maskIndex == mi) ++j;
            DrawMasked(list, i, j, list.masks[static_cast<size_t>(mi)]);
            i = j;
        }

        // Bars last, so anything sliding in from beyond the canvas stays hidden behind them.
        SDL_RenderSetClipRect(r, nullptr);
        int x0 = static_cast<int>(std::lround(vp.x * k)), x1 = static_cast<int>(std::lround((vp.x + vp.w) * k));
        int y0 = static_cast<int>(std::lround(vp.y * k)), y1 = static_cast<int>(std::lround((vp.y + vp.h) * k));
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

        Evict(texts, kTextCacheCap);
        if (discs.size() > 96) {
            for (auto it = discs.begin(); it != discs.end();) {
                if (it->second.lastUse + 2 < frame) {
                    SDL_DestroyTexture(it->second.texture);
                    it = discs.erase(it);
                } else {
                    ++it;
                }
            }
        }
        Evict(svgs, kSvgCacheCap);
        if (svgWanted.size() > 1024)
            for (auto it = svgWanted.begin(); it != svgWanted.end();)
                it = it->second + 2 < frame ? svgWanted.erase(it) : std::next(it);
        r = nullptr;
        fonts = nullptr;
    }
};

SdlRenderer::SdlRenderer(SdlPlatform& platform) : impl(std::make_unique<Impl>()) { impl->slot = platform.slot; }

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::Render(const DrawList& list, const Camera& camera) { impl->Render(list, camera); }

void SdlRenderer::SetLetterboxColor(Color color) { impl->letterbox = color; }
Color SdlRenderer::LetterboxColor() const { return impl->letterbox; }

void SdlRenderer::ClearCaches() { impl->DropTextures(impl->BoundAlive()); }

SdlRenderer::Stats SdlRenderer::GetStats() const {
    Stats s;
    s.spriteTextures = impl->pngs.size() + impl->svgs.size();
    s.textTextures = impl->texts.size();
    s.maskPasses = impl->maskPasses;
    s.pixelMasks = impl->BoundAlive() && impl->targetW > 0;
    s.gpuMasks = impl->gpuMasks;
    return s;
}

}  // namespace Engine
