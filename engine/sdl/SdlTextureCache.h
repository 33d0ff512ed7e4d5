#pragma once

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PixelBlend.h"
#include "engine/sdl/SdlRasterWorkers.h"

namespace Engine {

class Resources;
class SdlFontLibrary;
struct TextRun;

// One cached texture: a PNG, an SVG raster at one width, a text run or a corner disc.
struct SdlTexture {
    // On a software frame buffer pictures are drawn from `cpu`, and the SDL texture is made only
    // when something must go through SDL after all (SdlTextureCache::Texture).
    mutable SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int contentW = 0, contentH = 0;  // the part the picture covers (an SVG raster's last row may be partial)
    int baseline = 0;                // text only
    bool opaque = false;             // every pixel fully covered: drawn without blending
    uint64_t lastUse = 0;
    std::string base;         // SVG rasters: the sprite path
    int size = 0;             // SVG rasters: the raster width
    int stretchedHeight = 0;  // SVG rasters out of the picture's proportions: the raster height
    // A software frame buffer draws from a premultiplied copy of the pixels kept here.
    std::shared_ptr<const std::vector<uint32_t>> cpu;
    bool cpuOpaque = false;

    bool HasPicture() const { return cpu != nullptr; }
    bool Valid() const { return texture != nullptr || cpu != nullptr; }
    // The whole picture, or only its covered part.
    PremultipliedPicture Picture(bool content = false) const {
        return {cpu ? cpu->data() : nullptr, content ? contentW : w, content ? contentH : h, w, cpuOpaque};
    }
};

// Where a sprite's picture comes from and its size in its own units.
struct SpriteSource {
    bool valid = false;
    bool svg = false;
    std::filesystem::path file;
    Vec2 nativeSize;
};

// The renderer's textures: pictures rasterised at the size they are drawn, text runs and corner
// discs, each kept while it is used and evicted oldest first past a cap. The textures belong to
// the SDL renderer of the frame they were made in; the owner drops them when that renderer goes.
class SdlTextureCache {
public:
    SdlTextureCache() = default;
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    void BeginFrame(SDL_Renderer* renderer, SdlFontLibrary* fonts, uint64_t frame);
    // Evicts what has not been used for a while; call after the frame is drawn.
    void EndFrame();
    // Forgets every texture, destroying them only while their renderer is still alive.
    void Drop(bool rendererAlive);

    const SpriteSource& Source(const std::string& path);
    // Whether a picture not rasterised yet may wait for a later frame (something fading in)
    // or must be there now.
    enum class Wait { Now, Defer };
    // The sprite's texture for drawing it pixelsWide x pixelsHigh on screen; null when it cannot
    // be made, or, with Defer, while it is being made (Pending() tells).
    const SdlTexture* Sprite(const std::string& path, const SpriteSource& source, float pixelsWide, float pixelsHigh,
                             Wait mayWait = Wait::Now);
    // Starts making the raster of a sprite that is about to be seen, in the background.
    void Prefetch(const std::string& path, const SpriteSource& source, float pixelsWide, float pixelsHigh);
    // A text run's texture; with Defer, null while it is being set in the background (Pending()
    // tells).
    const SdlTexture* Text(const TextRun& run, int pixelSize, Wait mayWait = Wait::Now);
    // A white disc with exact edge coverage, 2R pixels across.
    const SdlTexture* Disc(int radius);
    // The SDL texture of a cached picture, made now if it was kept only for the CPU; null when
    // it cannot be made. Valid while the frame's renderer is.
    SDL_Texture* Texture(const SdlTexture& t);

    // Keep a premultiplied copy of every picture made from now on, for drawing on the CPU.
    void SetKeepPixels(bool keep) { keepPixels = keep; }
    bool KeepsPixels() const { return keepPixels; }

    // Whether a stand-in raster was handed out since the flag was cleared: what was drawn with it
    // must be drawn again once its own raster is there.
    void ClearStandInFlag() {
        usedStandIn = false;
        pending = false;
    }
    bool UsedStandIn() const { return usedStandIn; }
    // The last Sprite or Text asked for something still to be made: nothing is drawn for it yet.
    bool Pending() const { return pending; }

    // Gives the background rasters until the deadline to finish; true when none is left.
    bool WaitForRasters(std::chrono::steady_clock::time_point deadline) {
        return !workers || workers->WaitIdle(deadline);
    }

    // Deferred frames are drawn one at a time, far apart: treat every size as settled.
    void SetAlwaysSettled(bool settled) { alwaysSettled = settled; }

    size_t SpriteCount() const { return pngs.size() + svgs.size(); }
    size_t TextCount() const { return texts.size(); }
    void WarnOnce(const std::string& key, const std::string& line);

    // The width an SVG is rasterised at to be drawn `pixels` wide: the exact whole size, so the
    // picture is copied pixel for pixel instead of stretched.
    static int SvgRasterWidth(float pixels);

private:
    bool Upload(PreparedPicture&& picture, SdlTexture& into);
    // A raster's size: width x height when stretched out of the picture's proportions, else
    // width wide and height 0.
    struct SvgSize {
        int width = 0, height = 0;
        bool operator==(const SvgSize&) const = default;
    };
    SdlTexture* StandInRaster(const std::string& path, const SpriteSource& source, SvgSize size);
    static SvgSize SvgSizeFor(const SpriteSource& source, float pixelsWide, float pixelsHigh);
    static std::string SvgKey(const std::string& path, SvgSize size);
    void RequestSvg(const std::string& key, const std::filesystem::path& file, SvgSize size);
    const SdlTexture* StoreSvg(const std::string& path, const SpriteSource& source, SvgSize size, std::string key,
                               PreparedPicture picture);
    void Evict(std::unordered_map<std::string, SdlTexture>& cache, size_t cap);

    SDL_Renderer* r = nullptr;
    SdlFontLibrary* fonts = nullptr;
    uint64_t frame = 0;
    bool alwaysSettled = false;
    bool keepPixels = false;
    bool usedStandIn = false;
    bool pending = false;
    int adoptedThisFrame = 0;
    const Resources* sourcesFrom = nullptr;
    std::unordered_map<std::string, SpriteSource> sources;
    std::unordered_map<std::string, SdlTexture> pngs;
    std::unordered_map<std::string, SdlTexture> svgs;
    std::unordered_map<std::string, std::vector<SvgSize>> svgSizes;  // the rasters cached per path
    struct SvgWanted {
        uint64_t last = 0;  // the last frame it was asked for
        int run = 0;        // frames running it was asked for
    };
    std::unordered_map<std::string, SvgWanted> svgWanted;  // by path@width
    std::unordered_map<std::string, SdlTexture> texts;
    std::unordered_map<int, SdlTexture> discs;  // by radius in pixels
    std::unordered_set<std::string> warned;
    std::unique_ptr<SdlRasterWorkers> workers;  // made with the first background raster
};

}  // namespace Engine
