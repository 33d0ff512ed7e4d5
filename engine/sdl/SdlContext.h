#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace Engine {

class SdlFontLibrary;

// What the platform opened and the renderer draws with. The platform owns it; the renderer
// reaches it weakly through the slot below, so a renderer that outlives the platform simply
// stops drawing instead of touching freed SDL objects.
struct SdlContext {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless: the software renderer draws here
    SDL_Renderer* renderer = nullptr;
    bool headless = false;
    bool targetsSupported = false;
    std::shared_ptr<SdlFontLibrary> fonts;
    // Grows when SDL reports render targets or the device lost; cached textures are then stale.
    uint32_t resetEpoch = 0;

    SdlContext() = default;
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    // Window size in points (the units of input events).
    Vec2 WindowSize() const;
    // Render output in pixels.
    Vec2 OutputSize() const;
};

// Where a renderer finds the platform's current context: made with the platform, so a renderer
// can be created before Open and keeps working after the platform reopens.
struct SdlContextSlot {
    std::weak_ptr<SdlContext> context;
    uint32_t generation = 0;  // grows with every Open
    // Set by a renderer that draws only when its pixels are read: draws the frame it holds back.
    std::function<void()> drawPending;
};

}  // namespace Engine
