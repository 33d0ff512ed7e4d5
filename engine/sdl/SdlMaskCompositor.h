#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/PixelBlend.h"

namespace Engine {

class SdlGeometryPainter;

// Draws a run of commands through a shaped mask: the commands into one offscreen layer, the
// mask's coverage into another, then the layer scaled by the coverage over the frame. On the GPU
// this is two copies with custom blend modes; SDL's software renderer has none, so there the
// two layers are combined on the CPU, inside the mask's box only. A software frame buffer the
// renderer draws into itself has its layers in memory, drawn and combined without SDL.
class SdlMaskCompositor {
public:
    using Draw = std::function<void()>;
    using Warn = std::function<void(const std::string& key, const std::string& line)>;

    SdlMaskCompositor() = default;
    SdlMaskCompositor(const SdlMaskCompositor&) = delete;
    SdlMaskCompositor& operator=(const SdlMaskCompositor&) = delete;

    // Composites inside box (output pixels). False when it could not: the caller then draws the
    // commands clipped to the box instead.
    bool Composite(SDL_Renderer* r, const SDL_Rect& outputRect, const SDL_Rect& box, const Draw& drawContent,
                   const Draw& drawMask, const Warn& warn);
    // The same with both layers in memory, drawn by the painter straight into them. False, with
    // the frame as it was, when something had to be drawn through SDL, which cannot reach them.
    bool CompositeInMemory(SdlGeometryPainter& painter, const SDL_Rect& box, const Draw& drawContent,
                           const Draw& drawMask);
    // Forgets the layers, destroying them only while their renderer is still alive; a new
    // renderer is probed for custom blend modes again.
    void Drop(bool rendererAlive, bool newRenderer);

    // Makes the layers for this output ahead of the first mask, so that frame does not pay for
    // them: in memory, or as SDL render targets.
    bool Prepare(SDL_Renderer* r, const SDL_Rect& outputRect, bool inMemory);
    bool HasTargets() const { return targetW > 0 || layerW > 0; }
    bool UsesGpu() const { return gpuMasks; }

private:
    bool EnsureTargets(SDL_Renderer* r, const SDL_Rect& outputRect);
    bool CombineOnCpu(SDL_Renderer* r, const SDL_Rect& box);

    SDL_Texture* contentTarget = nullptr;
    SDL_Texture* maskTarget = nullptr;
    SDL_Texture* composite = nullptr;
    int targetW = 0, targetH = 0;
    bool blendProbed = false;
    bool gpuMasks = false;
    SDL_BlendMode multiplyByAlpha = SDL_BLENDMODE_INVALID;
    SDL_BlendMode premultipliedOver = SDL_BLENDMODE_INVALID;
    std::vector<Uint32> contentPixels, maskPixels;
    // In memory: frame-sized, so the painter draws into them at frame coordinates.
    std::vector<uint32_t> contentLayer, maskLayer, under;
    int layerW = 0, layerH = 0;
};

}  // namespace Engine
