#include "engine/sdl/SdlTextureCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Image.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

constexpr size_t kTextCacheCap = 600;
constexpr size_t kSvgCacheCap = 300;
constexpr size_t kDiscCacheCap = 96;

bool EveryPixelOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

}  // namespace

int SdlTextureCache::SvgRasterWidth(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, 4096);
}

void SdlTextureCache::BeginFrame(SDL_Renderer* renderer, SdlFontLibrary* fontLibrary, uint64_t frameNumber) {
    r = renderer;
    fonts = fontLibrary;
    frame = frameNumber;
}

void SdlTextureCache::WarnOnce(const std::string& key, const std::string& line) {
    if (warned.insert(key).second) Log::Warn(line);
}

void SdlTextureCache::Drop(bool rendererAlive) {
    auto drop = [&](auto& cache) {
        if (rendererAlive)
            for (auto& entry : cache) SDL_DestroyTexture(entry.second.texture);
        cache.clear();
    };
    drop(pngs);
    drop(svgs);
    drop(texts);
    drop(discs);
    svgWidths.clear();
    svgWanted.clear();
    sources.clear();
}

SDL_Texture* SdlTextureCache::Upload(SDL_Surface* surface, bool* opaque, SdlTexture* keep) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, surface);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    if (opaque) {
        *opaque = false;
        if (t && SDL_LockSurface(surface) == 0) {
            *opaque = EveryPixelOpaque(surface);
            SDL_UnlockSurface(surface);
        }
    }
    if (t && keep && keepPixels) {
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(argb->w) * argb->h);
            if (SDL_LockSurface(argb) == 0) {
                for (int y = 0; y < argb->h; ++y)
                    std::memcpy(pixels->data() + static_cast<size_t>(y) * argb->w,
                                static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                                static_cast<size_t>(argb->w) * 4);
                SDL_UnlockSurface(argb);
                keep->cpuOpaque = PixelBlend::Premultiply(pixels->data(), argb->w, argb->h, argb->w);
                keep->cpu = std::move(pixels);
            }
            SDL_FreeSurface(argb);
        }
    }
    return t;
}

const SpriteSource& SdlTextureCache::Source(const std::string& path) {
    Runtime* rt = Runtime::Current();
    const Resources* res = rt && rt->GetResources() ? rt->GetResources() : &Resources::Instance();
    if (res != sourcesFrom) {
        sources.clear();
        sourcesFrom = res;
    }
    auto it = sources.find(path);
    if (it != sources.end()) return it->second;
    SpriteSource src;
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
    return sources.emplace(path, std::move(src)).first->second;
}

// While a size keeps changing (a pop or a zoom) a raster of a nearby width stands in: the
// closest one at least as wide, else the widest narrower one, within a factor of two.
const SdlTexture* SdlTextureCache::StandInRaster(const std::string& path, int width) {
    int best = 0;
    for (int w : svgWidths[path]) {
        if (w * 2 < width || w > width * 2) continue;
        bool better = best == 0 || (w >= width ? (best < width || w < best) : (best < width && w > best));
        if (better) best = w;
    }
    if (best == 0) return nullptr;
    auto stand = svgs.find(path + "@" + std::to_string(best));
    if (stand == svgs.end() || !stand->second.texture) return nullptr;
    stand->second.lastUse = frame;
    usedStandIn = true;
    return &stand->second;
}

const SdlTexture* SdlTextureCache::Sprite(const std::string& path, const SpriteSource& src, float pixelsWide,
                                          float pixelsHigh) {
    if (!src.svg) {
        auto it = pngs.find(path);
        if (it == pngs.end()) {
            SdlTexture t;
            SDL_Surface* s = IMG_Load(src.file.string().c_str());
            t.texture = Upload(s, &t.opaque, &t);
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
    const float scale = std::max(pixelsWide / src.nativeSize.x, pixelsHigh / src.nativeSize.y);
    const int width = SvgRasterWidth(std::max(1.0f, src.nativeSize.x * scale));
    std::string key = path + "@" + std::to_string(width);
    auto it = svgs.find(key);
    if (it == svgs.end()) {
        // A size asked for two frames running has settled and gets its own sharp raster.
        uint64_t& wanted = svgWanted[key];
        const bool settled = alwaysSettled || wanted + 1 == frame;
        wanted = frame;
        if (!settled)
            if (const SdlTexture* stand = StandInRaster(path, width)) return stand;
        SdlTexture t;
        SDL_RWops* rw = SDL_RWFromFile(src.file.string().c_str(), "rb");
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, width, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        t.texture = Upload(s, &t.opaque, &t);
        if (s) {
            t.w = t.contentW = s->w;
            t.h = t.contentH = s->h;
            // The raster is rounded up to whole pixels; leave out a last row the picture only
            // partly covers, or it shows as a faint line at the edge.
            const float exactH = src.nativeSize.y * static_cast<float>(width) / src.nativeSize.x;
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

const SdlTexture* SdlTextureCache::Text(const TextRun& run, int pixelSize) {
    std::string key;
    key.reserve(run.text.size() + 12);
    key += static_cast<char>('0' + static_cast<int>(run.font));
    key += std::to_string(pixelSize);
    key += '|';
    key += run.text;
    auto it = texts.find(key);
    if (it == texts.end()) {
        SdlTexture t;
        SDL_Surface* s = fonts ? fonts->RenderRun(run.text, run.font, pixelSize, &t.baseline) : nullptr;
        t.texture = Upload(s, nullptr, &t);
        if (s) {
            t.w = t.contentW = s->w;
            t.h = t.contentH = s->h;
            SDL_FreeSurface(s);
        }
        it = texts.emplace(std::move(key), t).first;
    }
    it->second.lastUse = frame;
    return it->second.texture ? &it->second : nullptr;
}

const SdlTexture* SdlTextureCache::Disc(int radius) {
    auto it = discs.find(radius);
    if (it != discs.end()) {
        it->second.lastUse = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    const int size = radius * 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    SdlTexture t;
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
        t.texture = Upload(s, nullptr, &t);
        t.w = t.h = t.contentW = t.contentH = size;
        SDL_FreeSurface(s);
    }
    t.lastUse = frame;
    SdlTexture& kept = discs[radius] = t;
    return kept.texture ? &kept : nullptr;
}

void SdlTextureCache::Evict(std::unordered_map<std::string, SdlTexture>& cache, size_t cap) {
    if (cache.size() <= cap) return;
    std::vector<std::pair<uint64_t, std::string>> byAge;
    byAge.reserve(cache.size());
    for (auto& [key, t] : cache)
        if (t.lastUse < frame) byAge.emplace_back(t.lastUse, key);
    std::sort(byAge.begin(), byAge.end());
    const size_t target = cap * 3 / 4;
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

void SdlTextureCache::EndFrame() {
    Evict(texts, kTextCacheCap);
    if (discs.size() > kDiscCacheCap) {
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

}  // namespace Engine
