#include "engine/sdl/SdlMaskCompositor.h"

#include <algorithm>
#include <cstring>

#include "engine/sdl/SdlGeometryPainter.h"

namespace Engine {

void SdlMaskCompositor::Drop(bool rendererAlive, bool newRenderer) {
    for (SDL_Texture** t : {&contentTarget, &maskTarget, &composite}) {
        if (rendererAlive && *t) SDL_DestroyTexture(*t);
        *t = nullptr;
    }
    targetW = targetH = 0;
    contentLayer = {};
    maskLayer = {};
    under = {};
    layerW = layerH = 0;
    if (newRenderer) {
        blendProbed = false;
        gpuMasks = false;
    }
}

bool SdlMaskCompositor::Prepare(SDL_Renderer* r, const SDL_Rect& outputRect, bool inMemory) {
    if (!inMemory) return EnsureTargets(r, outputRect);
    if (layerW == outputRect.w && layerH == outputRect.h) return true;
    const size_t count = static_cast<size_t>(outputRect.w) * static_cast<size_t>(outputRect.h);
    contentLayer.assign(count, 0);
    maskLayer.assign(count, 0);
    layerW = outputRect.w;
    layerH = outputRect.h;
    return true;
}

bool SdlMaskCompositor::CompositeInMemory(SdlGeometryPainter& painter, const SDL_Rect& box, const Draw& drawContent,
                                          const Draw& drawMask) {
    const PixelSpan& screen = painter.Screen();
    if (layerW != screen.width || layerH != screen.height) return false;
    const PixelRect area = PixelRect{box.x, box.y, box.w, box.h}.Intersection({0, 0, layerW, layerH});
    if (area.Empty()) return true;
    auto clear = [&](std::vector<uint32_t>& layer) {
        for (int y = area.y; y < area.y + area.h; ++y)
            std::memset(layer.data() + static_cast<size_t>(y) * layerW + area.x, 0, static_cast<size_t>(area.w) * 4);
    };
    // What is under the box, kept so a draw SDL makes straight onto the frame can be undone.
    under.resize(static_cast<size_t>(area.w) * area.h);
    for (int y = 0; y < area.h; ++y)
        std::memcpy(under.data() + static_cast<size_t>(y) * area.w,
                    screen.pixels + static_cast<ptrdiff_t>(area.y + y) * screen.stride + area.x,
                    static_cast<size_t>(area.w) * 4);
    const PixelSpan frame = screen;
    const int sdlBefore = painter.SdlDraws();
    const PixelSpan content{contentLayer.data(), layerW, layerH, layerW};
    const PixelSpan coverage{maskLayer.data(), layerW, layerH, layerW};
    clear(contentLayer);
    const PixelSpan* target = painter.Retarget(&content);
    drawContent();
    clear(maskLayer);
    painter.Retarget(&coverage);
    drawMask();
    painter.Retarget(target);
    if (painter.SdlDraws() != sdlBefore) {
        for (int y = 0; y < area.h; ++y)
            std::memcpy(frame.pixels + static_cast<ptrdiff_t>(area.y + y) * frame.stride + area.x,
                        under.data() + static_cast<size_t>(y) * area.w, static_cast<size_t>(area.w) * 4);
        return false;
    }
    PixelBlend::MaskedOver(frame, area, content.pixels, coverage.pixels, layerW);
    return true;
}

bool SdlMaskCompositor::EnsureTargets(SDL_Renderer* r, const SDL_Rect& outputRect) {
    const int w = outputRect.w, h = outputRect.h;
    if (contentTarget && targetW == w && targetH == h) return true;
    Drop(true, false);
    contentTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    maskTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!contentTarget || !maskTarget) return false;
    targetW = w;
    targetH = h;
    if (!blendProbed) {
        blendProbed = true;
        multiplyByAlpha =
            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                       SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        premultipliedOver = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                       SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                       SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        gpuMasks = SDL_SetTextureBlendMode(maskTarget, multiplyByAlpha) == 0 &&
                   SDL_SetTextureBlendMode(contentTarget, premultipliedOver) == 0;
    }
    if (gpuMasks) {
        SDL_SetTextureBlendMode(maskTarget, multiplyByAlpha);
        SDL_SetTextureBlendMode(contentTarget, premultipliedOver);
        return true;
    }
    composite = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!composite) return false;
    SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlMaskCompositor::Composite(SDL_Renderer* r, const SDL_Rect& outputRect, const SDL_Rect& box,
                                  const Draw& drawContent, const Draw& drawMask, const Warn& warn) {
    if (!EnsureTargets(r, outputRect)) {
        warn("#masks", "render targets unavailable: shaped masks clip to their bounding box");
        return false;
    }
    // Only the box is ever cleared or read.
    auto clearBox = [&] {
        SDL_RenderSetClipRect(r, &box);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderFillRect(r, &box);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    };
    SDL_SetRenderTarget(r, contentTarget);
    clearBox();
    drawContent();
    SDL_SetRenderTarget(r, maskTarget);
    clearBox();
    drawMask();

    if (gpuMasks) {
        // The layer holds premultiplied colour (blending onto transparent black does that);
        // scale it by the mask's alpha, then lay it over the frame as premultiplied.
        SDL_SetRenderTarget(r, contentTarget);
        SDL_RenderSetClipRect(r, &box);
        SDL_RenderCopy(r, maskTarget, &box, &box);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, &box);
        SDL_RenderCopy(r, contentTarget, &box, &box);
        return true;
    }
    if (!CombineOnCpu(r, box)) {
        warn("#maskread", std::string("mask read-back failed (") + SDL_GetError() + "): clipping to the box");
        return false;
    }
    return true;
}

bool SdlMaskCompositor::CombineOnCpu(SDL_Renderer* r, const SDL_Rect& box) {
    const size_t count = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
    contentPixels.resize(count);
    maskPixels.resize(count);
    const int pitch = box.w * 4;
    // The mask layer is the current target.
    bool ok = SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_ARGB8888, maskPixels.data(), pitch) == 0;
    SDL_SetRenderTarget(r, contentTarget);
    ok = ok && SDL_RenderReadPixels(r, &box, SDL_PIXELFORMAT_ARGB8888, contentPixels.data(), pitch) == 0;
    SDL_SetRenderTarget(r, nullptr);
    if (!ok) return false;
    for (size_t i = 0; i < count; ++i) {
        const Uint32 c = contentPixels[i];
        const Uint32 ca = c >> 24;
        const Uint32 ma = maskPixels[i] >> 24;
        const Uint32 a = (ca * ma + 127) / 255;
        if (a == 0) {
            contentPixels[i] = 0;
            continue;
        }
        // Back from premultiplied to straight colour for ordinary blending.
        const Uint32 rr = std::min<Uint32>(255, (((c >> 16) & 0xFF) * 255 + ca / 2) / ca);
        const Uint32 gg = std::min<Uint32>(255, (((c >> 8) & 0xFF) * 255 + ca / 2) / ca);
        const Uint32 bb = std::min<Uint32>(255, ((c & 0xFF) * 255 + ca / 2) / ca);
        contentPixels[i] = (a << 24) | (rr << 16) | (gg << 8) | bb;
    }
    SDL_UpdateTexture(composite, &box, contentPixels.data(), pitch);
    SDL_RenderSetClipRect(r, &box);
    SDL_RenderCopy(r, composite, &box, &box);
    return true;
}

}  // namespace Engine
