#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

namespace TestSupport {

// A headless SDL window of half the reference canvas (540 x 960) drawing a test's runtime, for
// tests that look at the real pixels. VK_SCREENSHOT_DIR=folder keeps the frames a test names.
class HeadlessScreen {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    ~HeadlessScreen() { Close(); }

    // False (with the reason) where SDL has no headless video: the caller skips.
    bool Open(Engine::Runtime& target, std::string* error) {
        Engine::PlatformOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        if (!platform.Open(options, error)) return false;
        runtime = &target;
        renderer = std::make_unique<Engine::SdlRenderer>(platform);
        runtime->SetRenderer(renderer.get());
        platform.PumpEvents(*runtime);
        return true;
    }

    void Close() {
        if (runtime) runtime->SetRenderer(nullptr);
        runtime = nullptr;
        renderer.reset();
        platform.Close();
    }

    // Frames stepped in between are left undrawn while this is off.
    void SetDrawing(bool on) {
        if (runtime) runtime->SetRenderer(on ? renderer.get() : nullptr);
    }

    // Canvas units to pixels: the window is exactly half the reference canvas.
    static Engine::Vec2 Pixel(Engine::Vec2 canvas) { return {(canvas.x + 540.0f) * 0.5f, (960.0f - canvas.y) * 0.5f}; }
    static Engine::Color At(const Engine::PixelBuffer& pixels, Engine::Vec2 canvas) {
        const Engine::Vec2 p = Pixel(canvas);
        return pixels.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    bool ReadPixels(Engine::PixelBuffer& pixels) { return platform.ReadPixels(pixels); }

    // Writes the last frame as name in the temporary folder, and into VK_SCREENSHOT_DIR when set.
    bool Keep(const std::string& name) {
        const std::filesystem::path shot = std::filesystem::temp_directory_path() / name;
        if (!platform.SaveScreenshot(shot.string())) return false;
        if (const char* dir = std::getenv("VK_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(dir) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return true;
    }

    Engine::SdlRenderer* Renderer() { return renderer.get(); }

    Engine::SdlPlatform platform;

private:
    Engine::Runtime* runtime = nullptr;
    std::unique_ptr<Engine::SdlRenderer> renderer;
};

}  // namespace TestSupport
