#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WindowFit.h"

namespace Engine {

class Runtime;
class SdlRenderer;
struct SdlContext;
struct SdlContextSlot;
class SdlFontMetrics;

struct PlatformOptions {
    bool headless = false;  // no window and no display: draws into memory (screenshots, tests)
    int width = 540;        // window size in points (headless: pixels)
    int height = 960;
    bool fullscreen = false;
    // Shrinks width x height to the screen's usable area, keeping its shape (FitWindowToArea).
    bool fitToScreen = false;
    // Where the window was last time; used when it still lies on the screen.
    std::optional<WindowRect> placement;
    // Stands in for the screen's usable area (a fake display for tests).
    std::optional<WindowRect> usableArea;
    bool vsync = true;
    std::string title = "Vokarin";
    std::string iconFile;  // SVG or PNG for the window's icon; empty: the system's default
};

// What was drawn, read back: 0xAARRGGBB per pixel, rows top to bottom.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    Color At(int x, int y) const;
};

// Decodes a PNG file into pixels (for checking a written screenshot); false when it cannot be read.
bool LoadPngPixels(const std::string& path, PixelBuffer& out);

// The window (or the offscreen surface), the SDL renderer behind it, fonts, and the
// translation of SDL events into the runtime's input.
class SdlPlatform {
public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool Open(const PlatformOptions& options, std::string* error);
    void Close();
    bool IsOpen() const;
    bool IsHeadless() const;

    // Once per frame before Runtime::Tick: pointer, keys, window size, focus and quit.
    void PumpEvents(Runtime& runtime);
    bool QuitRequested() const { return quitRequested; }

    // Shows what the renderer drew this frame; call after Runtime::Tick (and after any screenshot).
    void Present();
    // Writes what was drawn this frame (before Present) as a PNG, whole or not at all. On failure
    // the reason goes to *error when given, else to the log.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    // Reads what was drawn this frame (before Present).
    bool ReadPixels(PixelBuffer& out) const;

    void SetWindowTitle(const std::string& title);
    // Full screen covers the whole screen, the game letterboxed in it; off returns to the window's
    // last place and size. Works without a window manager too. Headless: only the flag changes.
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return fullscreen; }
    // The window's place and size when not full screen (the last one before full screen).
    WindowRect WindowedPlacement() const;
    // Window size in points; headless: the surface size.
    Vec2 WindowSize() const;
    // Render output size in pixels (larger than the window on HiDPI screens).
    Vec2 OutputSize() const;
    // Pixels per window point.
    float PixelScale() const;
    // "software", "opengl", ...; empty when closed.
    std::string RendererName() const;

private:
    friend class SdlRenderer;
    void SetPaused(Runtime& runtime, bool paused);
    void SyncScreen(Runtime& runtime);

    std::shared_ptr<SdlContext> context;
    std::shared_ptr<SdlContextSlot> slot;
    std::unique_ptr<SdlFontMetrics> metrics;
    bool quitRequested = false;
    bool videoInitialised = false;
    bool ttfInitialised = false;
    bool focused = true;
    bool minimised = false;
    bool paused = false;
    bool dpiSet = false;
    bool fullscreen = false;
    WindowRect windowed;
    long long activeFinger = -1;
    bool fingerDown = false;
};

}  // namespace Engine
