#include "engine/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/FontMetrics.h"
#include "engine/scene/InputField.h"
#include "engine/scene/Runtime.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlFontMetrics.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/storage/AtomicFile.h"

namespace Engine {

// ---- context ----

SdlContext::~SdlContext() {
    if (fonts) fonts->CloseAll();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (surface) SDL_FreeSurface(surface);
}

Vec2 SdlContext::WindowSize() const {
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    if (surface) return {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    return {};
}

Vec2 SdlContext::OutputSize() const {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0)
        return {static_cast<float>(w), static_cast<float>(h)};
    return WindowSize();
}

// ---- platform ----

namespace {
// The window's icon from an SVG (drawn at 256 px) or a PNG; a missing file only costs the icon.
void SetIcon(SDL_Window* window, const std::string& file) {
    const bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
    SDL_Surface* icon = nullptr;
    if (svg) {
        if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
            icon = IMG_LoadSizedSVG_RW(rw, 256, 256);
            SDL_RWclose(rw);
        }
    } else {
        icon = IMG_Load(file.c_str());
    }
    if (!icon) {
        Log::Warn("window icon " + file + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

SdlPlatform::SdlPlatform() : slot(std::make_shared<SdlContextSlot>()) {}
SdlPlatform::~SdlPlatform() {
    Close();
}

bool SdlPlatform::IsOpen() const {
    return context != nullptr;
}
bool SdlPlatform::IsHeadless() const {
    return context && context->headless;
}

bool SdlPlatform::Open(const PlatformOptions& options, std::string* error) {
    Close();
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        Close();
        return false;
    };
    if (options.width <= 0 || options.height <= 0) {
        if (error) *error = "window size must be positive";
        return false;
    }

    // Linear filtering for every texture: sprites drawn a little smaller than their raster stay smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto ctx = std::make_shared<SdlContext>();
    ctx->headless = options.headless;

    if (options.headless) {
        // No video subsystem: this must work on a machine without any display.
        ctx->surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!ctx->surface) return fail("cannot create the offscreen surface");
        ctx->renderer = SDL_CreateSoftwareRenderer(ctx->surface);
        if (!ctx->renderer) return fail("cannot create the software renderer");
    } else {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
        videoInitialised = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        WindowRect area{0, 0, options.width, options.height};
        SDL_Rect usable;
        if (options.usableArea)
            area = *options.usableArea;
        else if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            area = {usable.x, usable.y, usable.w, usable.h};
        WindowRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
        if (options.placement && WindowMostlyInside(*options.placement, area))
            place = *options.placement;
        else if (options.fitToScreen)
            place = FitWindowToArea(area, options.width, options.height);
        ctx->window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
        if (!ctx->window) return fail("cannot open the window");
        windowed = place;
        SDL_SetWindowMinimumSize(ctx->window, 180, 320);
        if (!options.iconFile.empty()) SetIcon(ctx->window, options.iconFile);
        Uint32 renderFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (options.vsync) renderFlags |= SDL_RENDERER_PRESENTVSYNC;
        ctx->renderer = SDL_CreateRenderer(ctx->window, -1, renderFlags);
        if (!ctx->renderer) {
            Log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
            ctx->renderer = SDL_CreateRenderer(ctx->window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!ctx->renderer) return fail("cannot create a renderer");
    }
    ctx->targetsSupported = SDL_RenderTargetSupported(ctx->renderer) == SDL_TRUE;
    SDL_SetRenderDrawBlendMode(ctx->renderer, SDL_BLENDMODE_BLEND);

    if (TTF_Init() != 0) return fail("cannot start SDL_ttf");
    ttfInitialised = true;
    // PNG support is loaded on first use anyway; asking here reports a missing codec early.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warn(std::string("PNG support missing: ") + IMG_GetError());

    ctx->fonts = std::make_shared<SdlFontLibrary>();
    context = std::move(ctx);
    slot->context = context;
    ++slot->generation;
    metrics = std::make_unique<SdlFontMetrics>(context->fonts);
    FontMetrics::SetInstance(metrics.get());
    quitRequested = false;
    focused = true;
    minimised = false;
    paused = false;
    dpiSet = false;
    fingerDown = false;
    fullscreen = false;
    if (context->window) {
        SDL_GetWindowPosition(context->window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(context->window, &windowed.width, &windowed.height);
    }
    if (options.fullscreen) SetFullscreen(true);
    return true;
}

void SdlPlatform::SetFullscreen(bool on) {
    if (on == fullscreen || !context) return;
    SDL_Window* window = context->window;
    if (!window) {
        fullscreen = on;
        return;
    }
    if (on) {
        windowed = WindowedPlacement();
        // Without a window manager a full-screen request alone leaves the window at its old size
        // while SDL reports the screen's: the window is moved and sized to the screen first.
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warn(std::string("full screen: ") + SDL_GetError());
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowed.width, windowed.height);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
    fullscreen = on;
}

WindowRect SdlPlatform::WindowedPlacement() const {
    if (fullscreen || !context || !context->window) return windowed;
    WindowRect now;
    SDL_GetWindowPosition(context->window, &now.x, &now.y);
    SDL_GetWindowSize(context->window, &now.width, &now.height);
    return now;
}

void SdlPlatform::Close() {
    if (metrics && &FontMetrics::Instance() == metrics.get()) FontMetrics::SetInstance(nullptr);
    metrics.reset();
    // Renderers reach the context only weakly; dropping the one strong reference frees it here.
    context.reset();
    if (ttfInitialised) {
        TTF_Quit();
        ttfInitialised = false;
    }
    if (videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoInitialised = false;
    }
}

void SdlPlatform::SyncScreen(Runtime& runtime) {
    if (!context) return;
    Camera& camera = runtime.GetCamera();
    Vec2 size = WindowSize();
    if (size.x >= 1 && size.y >= 1 && !(camera.ScreenSize() == size)) camera.SetScreenSize(size);
    if (!dpiSet && context->window) {
        dpiSet = true;
        float ddpi = 0.0f;
        int display = SDL_GetWindowDisplayIndex(context->window);
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) camera.SetDpi(ddpi);
    }
}

void SdlPlatform::SetPaused(Runtime& runtime, bool nowPaused) {
    if (paused == nowPaused) return;
    paused = nowPaused;
    // A press that was held when the window lost focus must not stay held.
    if (paused) runtime.GetInput().Reset();
    runtime.ApplicationPause(paused);
}

namespace {
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Back;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        key = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
        return true;
    }
    return false;
}
}  // namespace

void SdlPlatform::PumpEvents(Runtime& runtime) {
    if (!context) return;
    SyncScreen(runtime);
    if (context->headless) return;

    Input& input = runtime.GetInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quitRequested = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as finger events too; their synthetic mouse copies are skipped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.QueuePointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.QueuePointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                input.QueuePointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down drives the pointer until it lifts.
                Vec2 size = WindowSize();
                Vec2 at{e.tfinger.x * size.x, e.tfinger.y * size.y};
                auto id = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown) break;
                    fingerDown = true;
                    activeFinger = id;
                    input.QueuePointerDown(at, true);
                } else if (fingerDown && id == activeFinger) {
                    if (e.type == SDL_FINGERMOTION) {
                        input.QueuePointerMove(at);
                    } else {
                        fingerDown = false;
                        input.QueuePointerUp(at);
                    }
                }
                break;
            }
            case SDL_KEYDOWN: {
                // Backspace repeats while held, like in any text field.
                if (e.key.keysym.sym == SDLK_BACKSPACE) InputField::QueueBackspace();
                const Uint16 mod = e.key.keysym.mod;
                unsigned modifiers = kModNone;
                if (mod & KMOD_SHIFT) modifiers |= kModShift;
                if (mod & KMOD_CTRL) modifiers |= kModCtrl;
                // Only the left Alt: AltGr types letters on many layouts.
                if (mod & KMOD_LALT) modifiers |= kModAlt;
                const SDL_Keycode sym = e.key.keysym.sym;
                Key key;
                if (sym >= SDLK_a && sym <= SDLK_z) {
                    if (!e.key.repeat) input.QueueKey(Key::Letter, modifiers, static_cast<char>('a' + (sym - SDLK_a)));
                } else if (MapKey(sym, key) && (!e.key.repeat || key == Key::Backspace)) {
                    input.QueueKey(key, modifiers);
                }
                break;
            }
            case SDL_TEXTINPUT:
                InputField::QueueTextInput(e.text.text);
                input.QueueText(e.text.text);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        SyncScreen(runtime);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised = false;
                        break;
                    default:
                        break;
                }
                SetPaused(runtime, minimised || !focused);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(runtime, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(runtime, minimised || !focused);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                ++context->resetEpoch;
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::Present() {
    if (context && context->renderer) SDL_RenderPresent(context->renderer);
}

Color PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return Color::Hex(p & 0xFFFFFFu, static_cast<float>(p >> 24) / 255.0f);
}

bool SdlPlatform::ReadPixels(PixelBuffer& out) const {
    if (!context || !context->renderer) return false;
    if (slot->drawPending) slot->drawPending();
    SDL_Renderer* r = context->renderer;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, nullptr);
    Vec2 size = OutputSize();
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    out.argb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    bool ok = out.width > 0 && out.height > 0 &&
              SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.argb.data(), out.width * 4) == 0;
    SDL_SetRenderTarget(r, target);
    return ok;
}

bool LoadPngPixels(const std::string& path, PixelBuffer& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.argb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < out.height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + out.width, out.argb.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

namespace {

// An SDL stream that appends what is written to a string.
bool EncodePng(SDL_Surface* surface, std::string& out) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &out;
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        // Only the position queries the PNG writer makes are needed.
        const auto size = static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return size;
        return -1;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return IMG_SavePNG_RW(surface, stream, 1) == 0;
}

}  // namespace

bool SdlPlatform::SaveScreenshot(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        else
            Log::Error("screenshot " + path + " failed: " + reason);
        return false;
    };
    PixelBuffer pixels;
    if (!ReadPixels(pixels))
        return fail(std::string("cannot read the frame") + (context ? std::string(": ") + SDL_GetError() : ""));
    // The frame is opaque; alpha left over from blending must not make the PNG see-through.
    for (uint32_t& p : pixels.argb) p |= 0xFF000000u;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(pixels.argb.data(), pixels.width, pixels.height, 32,
                                                           pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    // Encoded in memory and written whole: a disk that fills up mid-write leaves no cut PNG behind.
    std::string png;
    const bool encoded = shot && EncodePng(shot, png);
    const std::string encodeError = encoded ? std::string() : std::string(SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    if (!encoded) return fail("cannot encode the PNG: " + encodeError);
    std::string writeError;
    if (!AtomicFile::Write(path, png, &writeError)) return fail(writeError);
    return true;
}

void SdlPlatform::SetWindowTitle(const std::string& title) {
    if (context && context->window) SDL_SetWindowTitle(context->window, title.c_str());
}

Vec2 SdlPlatform::WindowSize() const {
    return context ? context->WindowSize() : Vec2{};
}
Vec2 SdlPlatform::OutputSize() const {
    return context ? context->OutputSize() : Vec2{};
}

float SdlPlatform::PixelScale() const {
    Vec2 w = WindowSize();
    return w.x > 0 ? OutputSize().x / w.x : 1.0f;
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info;
    if (context && context->renderer && SDL_GetRendererInfo(context->renderer, &info) == 0) return info.name;
    return {};
}

}  // namespace Engine
