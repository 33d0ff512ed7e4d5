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
#include "engine/sdl/SdlTextWorker.h"
#include "engine/storage/Resources.h"

namespace Engine {

namespace {

constexpr size_t kTextCacheCap = 600;
constexpr size_t kSvgCacheCap = 300;
constexpr size_t kDiscCacheCap = 96;
// Rasters are made beside the frame on this many threads.
constexpr int kRasterThreads = 2;
// Rasters finished in the background taken ahead of being drawn, per frame: a large one costs
// about a millisecond to hand to the renderer.
constexpr int kAdoptedPerFrame = 1;
// Frames a size must hold before a picture standing in for it is replaced by its own raster.
constexpr int kSettleFrames = 3;

}  // namespace

int SdlTextureCache::SvgRasterWidth(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, 4096);
}

void SdlTextureCache::BeginFrame(SDL_Renderer* renderer, SdlFontLibrary* fontLibrary, uint64_t frameNumber) {
    r = renderer;
    fonts = fontLibrary;
    frame = frameNumber;
    adoptedThisFrame = 0;
}

void SdlTextureCache::WarnOnce(const std::string& key, const std::string& line) {
    if (warned.insert(key).second) Log::Warn(line);
}

void SdlTextureCache::Drop(bool rendererAlive) {
    auto drop = [&](auto& cache) {
        if (rendererAlive)
            for (auto& entry : cache)
                if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        cache.clear();
    };
    drop(pngs);
    drop(svgs);
    drop(texts);
    drop(discs);
    svgSizes.clear();
    svgWanted.clear();
    sources.clear();
    if (workers) workers->Clear();
}

namespace {

SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

bool SdlTextureCache::Upload(PreparedPicture&& picture, SdlTexture& t) {
    if (!picture.surface) return false;
    t.w = t.contentW = picture.surface->w;
    t.h = t.contentH = picture.surface->h;
    t.opaque = picture.opaque;
    if (keepPixels && picture.premultiplied) {
        // Drawn from these pixels; handing a large picture to SDL as well costs about a
        // millisecond that is rarely needed.
        t.cpu = std::move(picture.premultiplied);
        t.cpuOpaque = picture.opaque;
        return true;
    }
    t.texture = MakeTexture(r, picture.surface);
    return t.texture != nullptr;
}

SDL_Texture* SdlTextureCache::Texture(const SdlTexture& t) {
    if (t.texture || !t.cpu || !r) return t.texture;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, t.w, t.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    PixelBlend::Unpremultiply(t.cpu->data(), t.w, t.h, t.w, static_cast<uint32_t*>(s->pixels), s->pitch / 4);
    t.texture = MakeTexture(r, s);
    SDL_FreeSurface(s);
    return t.texture;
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

// A raster of a nearby size, in the picture's proportions or stretched: within a factor of two
// each way, the closest one at least as large, else the largest smaller one. It is drawn
// scaled to the size asked for.
SdlTexture* SdlTextureCache::StandInRaster(const std::string& path, const SpriteSource& src, SvgSize size) {
    auto high = [&](SvgSize s) {
        return s.height > 0 ? static_cast<float>(s.height)
                            : static_cast<float>(s.width) * src.nativeSize.y / src.nativeSize.x;
    };
    const float wantW = static_cast<float>(size.width), wantH = high(size);
    const SvgSize* best = nullptr;
    float bestScore = 0.0f;
    for (const SvgSize& have : svgSizes[path]) {
        const float kw = static_cast<float>(have.width) / wantW, kh = high(have) / wantH;
        if (kw < 0.5f || kw > 2.0f || kh < 0.5f || kh > 2.0f) continue;
        // Larger ones first (a picture drawn smaller stays sharp), then the nearest.
        const float k = std::min(kw, kh);
        const float score = k >= 1.0f ? 4.0f - std::max(kw, kh) : k;
        if (!best || score > bestScore) {
            best = &have;
            bestScore = score;
        }
    }
    if (!best) return nullptr;
    auto stand = svgs.find(SvgKey(path, *best));
    if (stand == svgs.end() || !stand->second.Valid()) return nullptr;
    return &stand->second;
}

const SdlTexture* SdlTextureCache::Sprite(const std::string& path, const SpriteSource& src, float pixelsWide,
                                          float pixelsHigh, Wait mayWait) {
    pending = false;
    if (!src.svg) {
        auto it = pngs.find(path);
        if (it == pngs.end()) {
            SdlTexture t;
            if (!Upload(PreparePicture(IMG_Load(src.file.string().c_str()), keepPixels), t))
                WarnOnce(path + "#load", "sprite " + path + ": " + IMG_GetError());
            it = pngs.emplace(path, t).first;
        }
        it->second.lastUse = frame;
        return it->second.Valid() ? &it->second : nullptr;
    }
    const SvgSize size = SvgSizeFor(src, pixelsWide, pixelsHigh);
    std::string key = SvgKey(path, size);
    auto it = svgs.find(key);
    if (it != svgs.end()) {
        it->second.lastUse = frame;
        return it->second.Valid() ? &it->second : nullptr;
    }
    SvgWanted& want = svgWanted[key];
    if (want.last != frame) want.run = want.last + 1 == frame ? want.run + 1 : 1;
    want.last = frame;
    PreparedPicture ready;
    if (alwaysSettled) {
        // Drawn once and looked at: the exact raster, now.
        if (!workers || !workers->Wait(key, &ready))
            ready = RasteriseSvgFile(src.file, size.width, size.height, keepPixels);
        return StoreSvg(path, src, size, std::move(key), std::move(ready));
    }
    if (workers && workers->TakeIfDone(key, &ready)) return StoreSvg(path, src, size, std::move(key), std::move(ready));
    // While a size keeps changing (a pop or a zoom) a raster of a nearby width stands in; one
    // that has held for a few frames gets its own sharp raster, made in the background.
    if (SdlTexture* stand = StandInRaster(path, src, size)) {
        if (want.run >= kSettleFrames) RequestSvg(key, src.file, size);
        stand->lastUse = frame;
        usedStandIn = true;
        return stand;
    }
    RequestSvg(key, src.file, size);
    if (mayWait == Wait::Defer) {
        // Something fading in can show a frame later rather than stall this one.
        usedStandIn = true;
        pending = true;
        return nullptr;
    }
    if (!workers->Wait(key, &ready)) ready = RasteriseSvgFile(src.file, size.width, size.height, keepPixels);
    return StoreSvg(path, src, size, std::move(key), std::move(ready));
}

SdlTextureCache::SvgSize SdlTextureCache::SvgSizeFor(const SpriteSource& src, float pixelsWide, float pixelsHigh) {
    // As wide as it is drawn, so it is copied pixel for pixel: in its own proportions when the
    // rows those give are within a pixel of the drawn height, else stretched to the drawn shape.
    const int width = SvgRasterWidth(pixelsWide);
    const float ownHigh = src.nativeSize.y * static_cast<float>(width) / src.nativeSize.x;
    if (std::fabs(pixelsHigh - std::floor(ownHigh + 0.05f)) > 1.0f && pixelsWide >= 1.0f && pixelsHigh >= 1.0f)
        return {width, SvgRasterWidth(pixelsHigh)};
    return {width, 0};
}

std::string SdlTextureCache::SvgKey(const std::string& path, SvgSize size) {
    std::string key = path + "@" + std::to_string(size.width);
    if (size.height > 0) {
        key += 'x';
        key += std::to_string(size.height);
    }
    return key;
}

void SdlTextureCache::RequestSvg(const std::string& key, const std::filesystem::path& file, SvgSize size) {
    if (!workers) workers = std::make_unique<SdlRasterWorkers>(kRasterThreads);
    workers->Request(key, file, size.width, size.height, keepPixels);
}

const SdlTexture* SdlTextureCache::StoreSvg(const std::string& path, const SpriteSource& src, SvgSize size,
                                            std::string key, PreparedPicture picture) {
    SdlTexture t;
    const bool made = Upload(std::move(picture), t);
    if (made && size.height == 0) {
        // The raster is rounded up to whole pixels; leave out a last row the picture only
        // partly covers, or it shows as a faint line at the edge.
        const float exactH = src.nativeSize.y * static_cast<float>(size.width) / src.nativeSize.x;
        t.contentH = std::clamp(static_cast<int>(std::floor(exactH + 0.05f)), 1, t.h);
    } else if (!made) {
        WarnOnce(path + "#load", "sprite " + path + ": cannot rasterise " + src.file.string());
    }
    t.lastUse = frame;
    t.base = path;
    t.size = size.width;
    t.stretchedHeight = size.height;
    if (auto& sizes = svgSizes[path]; std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    auto it = svgs.insert_or_assign(std::move(key), std::move(t)).first;
    return it->second.Valid() ? &it->second : nullptr;
}

void SdlTextureCache::Prefetch(const std::string& path, const SpriteSource& src, float pixelsWide, float pixelsHigh) {
    if (!src.valid || !src.svg || alwaysSettled) return;
    const SvgSize size = SvgSizeFor(src, pixelsWide, pixelsHigh);
    std::string key = SvgKey(path, size);
    if (svgs.count(key)) return;
    PreparedPicture ready;
    // Finished rasters are taken in a few a frame; one that is drawn sooner is taken then.
    if (workers && workers->Requested(key)) {
        if (adoptedThisFrame >= kAdoptedPerFrame || !workers->TakeIfDone(key, &ready)) return;
        ++adoptedThisFrame;
        StoreSvg(path, src, size, std::move(key), std::move(ready));
        return;
    }
    RequestSvg(key, src.file, size);
}

const SdlTexture* SdlTextureCache::Text(const TextRun& run, int pixelSize, Wait mayWait) {
    pending = false;
    std::string key;
    key.reserve(run.text.size() + 12);
    key += static_cast<char>('0' + static_cast<int>(run.font));
    key += std::to_string(pixelSize);
    key += '|';
    key += run.text;
    auto it = texts.find(key);
    if (it == texts.end()) {
        SdlTexture t;
        SdlTextWorker::Result ready;
        if (mayWait == Wait::Defer && !alwaysSettled && fonts) {
            // Fading in: set in the background, shown a frame or two later.
            SdlTextWorker& worker = fonts->Background();
            if (!worker.TakeIfDone(key, &ready)) {
                worker.Request(key, run.text, run.font, pixelSize, keepPixels);
                usedStandIn = true;
                pending = true;
                return nullptr;
            }
            t.baseline = ready.baseline;
            Upload(std::move(ready.picture), t);
        } else {
            SDL_Surface* s = fonts ? fonts->RenderRun(run.text, run.font, pixelSize, &t.baseline) : nullptr;
            Upload(PreparePicture(s, keepPixels), t);
        }
        it = texts.emplace(std::move(key), t).first;
    }
    it->second.lastUse = frame;
    return it->second.Valid() ? &it->second : nullptr;
}

const SdlTexture* SdlTextureCache::Disc(int radius) {
    auto it = discs.find(radius);
    if (it != discs.end()) {
        it->second.lastUse = frame;
        return it->second.Valid() ? &it->second : nullptr;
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
        Upload(PreparePicture(s, keepPixels), t);
    }
    t.lastUse = frame;
    SdlTexture& kept = discs[radius] = t;
    return kept.Valid() ? &kept : nullptr;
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
            auto& sizes = svgSizes[it->second.base];
            sizes.erase(std::remove(sizes.begin(), sizes.end(), SvgSize{it->second.size, it->second.stretchedHeight}),
                        sizes.end());
        }
        cache.erase(it);
    }
}

void SdlTextureCache::EndFrame() {
    Evict(texts, kTextCacheCap);
    if (discs.size() > kDiscCacheCap) {
        for (auto it = discs.begin(); it != discs.end();) {
            if (it->second.lastUse + 2 < frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = discs.erase(it);
            } else {
                ++it;
            }
        }
    }
    Evict(svgs, kSvgCacheCap);
    if (svgWanted.size() > 1024)
        for (auto it = svgWanted.begin(); it != svgWanted.end();)
            it = it->second.last + 2 < frame ? svgWanted.erase(it) : std::next(it);
    r = nullptr;
    fonts = nullptr;
}

}  // namespace Engine
