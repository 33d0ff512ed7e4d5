// Renders a small scene through the real SDL backend and looks at the pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/scene/FadeGroup.h"
#include "engine/scene/Image.h"
#include "engine/scene/Mask.h"
#include "engine/scene/Text.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/storage/Resources.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace Engine;

// A green rounded square; the renderer must rasterise it itself.
constexpr const char* kBadgeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect x="0" y="0" width="64" height="64" rx="8" fill="#00c040"/></svg>)";

class OffscreenRenderTest : public TestSupport::RuntimeFixture {
protected:
    // 600 x 960 is wider than the 9:16 canvas: 30-pixel bars left and right, half scale.
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 960;

    void SetUp() override {
        RuntimeFixture::SetUp();
        std::filesystem::create_directories(assets / "Sprites");
        std::ofstream(assets / "Sprites" / "Badge.svg") << kBadgeSvg;
        resources = std::make_unique<Resources>(assets.Path());
        runtime->SetResources(resources.get());
    }
    void TearDown() override {
        renderer.reset();
        platform.Close();
        RuntimeFixture::TearDown();
    }

    bool Open(bool headless, std::string* error) {
        PlatformOptions options;
        options.headless = headless;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        if (!platform.Open(options, error)) return false;
        if (!renderer) renderer = std::make_unique<SdlRenderer>(platform);
        runtime->SetRenderer(renderer.get());
        return true;
    }

    Node* Box(Node* parent, const char* name, Vec2 position, Vec2 size) {
        Node* n = parent->CreateChild(name);
        n->anchoredPosition = position;
        n->sizeDelta = size;
        return n;
    }

    void BuildScene() {
        runtime->SetClearColor(Color::Black());
        Box(Scene(), "Red", {-300, 600}, {200, 200})->AddComponent<Image>()->color = Color(1, 0, 0, 1);
        Box(Scene(), "Badge", {300, 600}, {200, 200})->AddComponent<Image>("Sprites/Badge");

        Node* label = Box(Scene(), "Label", {0, 200}, {1000, 200});
        label->AddComponent<Text>("ĞÜŞİÖÇ ığüşöç", 90.0f, FontStyle::Bold);

        Node* faded = Box(Scene(), "Faded", {0, -200}, {400, 200});
        faded->AddComponent<FadeGroup>()->alpha = 0.5f;
        faded->AddComponent<Image>();

        auto* round = Box(Scene(), "Round", {-300, -600}, {300, 300})->AddComponent<Image>();
        round->color = Color(0, 0, 1, 1);
        round->cornerRadius = 100;

        // A square turned 45 degrees: a diamond, not the squares a rectangle detector might make of it.
        Node* diamond = Box(Scene(), "Diamond", {0, -600}, {140, 140});
        diamond->localRotation = 45;
        diamond->AddComponent<Image>()->color = Color(0, 1, 1, 1);

        // Pictures turned and stretched are resampled rather than copied.
        Box(Scene(), "Turned", {-350, -200}, {120, 120})->localRotation = 30;
        Scene()->FindDeep("Turned")->AddComponent<Image>("Sprites/Badge");
        Box(Scene(), "Stretched", {400, -200}, {200, 80})->AddComponent<Image>("Sprites/Badge");

        // A rounded mask over a yellow square larger than it.
        Node* window = Box(Scene(), "Window", {300, -600}, {300, 300});
        window->AddComponent<Image>()->cornerRadius = 120;
        window->AddComponent<Mask>()->showMaskGraphic = false;
        Box(window, "Inside", {0, 0}, {400, 400})->AddComponent<Image>()->color = Color(1, 1, 0, 1);

        // A mask over a turned shape, and over a rounded one stretched out of shape, whose
        // oval corners only SDL draws: the mask then takes SDL's way.
        Node* hatch = Box(Scene(), "Hatch", {0, 600}, {160, 160});
        hatch->AddComponent<Image>();
        hatch->AddComponent<Mask>()->showMaskGraphic = false;
        Node* turned = Box(hatch, "TurnedInside", {0, 0}, {200, 200});
        turned->localRotation = 45;
        turned->AddComponent<Image>()->color = Color(1, 0, 1, 1);
        Node* oval = Box(hatch, "Oval", {0, -60}, {60, 30});
        oval->localScale = {3.0f, 1.0f};
        auto* ovalImage = oval->AddComponent<Image>();
        ovalImage->color = Color(1, 0.5f, 0, 1);
        ovalImage->cornerRadius = 10;
    }

    // Canvas units to output pixels for this window: half scale, 30 px bar on the left.
    static Vec2 Pixel(Vec2 canvas) { return {30.0f + (canvas.x + 540.0f) * 0.5f, (960.0f - canvas.y) * 0.5f}; }

    Color At(const PixelBuffer& pixels, Vec2 canvas) {
        Vec2 p = Pixel(canvas);
        return pixels.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    static void ExpectColor(Color actual, Color expected, const char* where, float tolerance = 0.03f) {
        EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
        EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
        EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    }

    void CheckScene(const PixelBuffer& pixels) {
        ASSERT_EQ(pixels.width, kWidth);
        ASSERT_EQ(pixels.height, kHeight);
        const Color black = Color::Black();
        ExpectColor(pixels.At(10, 480), renderer->LetterboxColor(), "left bar");
        ExpectColor(pixels.At(kWidth - 10, 480), renderer->LetterboxColor(), "right bar");
        ExpectColor(pixels.At(40, 480), black, "canvas background");

        ExpectColor(At(pixels, {-300, 600}), Color(1, 0, 0), "red image");
        ExpectColor(At(pixels, {-300 + 95, 600 + 95}), Color(1, 0, 0), "red image corner");
        ExpectColor(At(pixels, {-300 + 110, 600}), black, "beside the red image");
        ExpectColor(At(pixels, {300, 600}), Color::Hex(0x00C040), "svg badge");

        ExpectColor(At(pixels, {0, -200}), Color(0.5f, 0.5f, 0.5f), "half-faded white", 0.02f);

        ExpectColor(At(pixels, {-300, -600}), Color(0, 0, 1), "rounded rect");
        ExpectColor(At(pixels, {-300 - 145, -600 - 145}), black, "outside the rounded corner");
        ExpectColor(At(pixels, {-300 - 145, -600}), Color(0, 0, 1), "rounded rect edge");

        ExpectColor(At(pixels, {0, -600}), Color(0, 1, 1), "diamond centre");
        ExpectColor(At(pixels, {0, -600 + 85}), Color(0, 1, 1), "diamond tip");
        ExpectColor(At(pixels, {60, -600 + 60}), black, "beside the diamond");
        ExpectColor(At(pixels, {-60, -600 - 60}), black, "beside the diamond, opposite side");

        ExpectColor(At(pixels, {-350, -200}), Color::Hex(0x00C040), "turned badge");
        ExpectColor(At(pixels, {-350 + 40, -200 - 40}), Color::Hex(0x00C040), "turned badge towards a corner");
        ExpectColor(At(pixels, {-350 + 56, -200 + 56}), black, "beside the turned badge");
        ExpectColor(At(pixels, {400 + 90, -200}), Color::Hex(0x00C040), "stretched badge near its end");
        ExpectColor(At(pixels, {400 + 110, -200}), black, "past the stretched badge");

        ExpectColor(At(pixels, {300, -600}), Color(1, 1, 0), "masked child");
        ExpectColor(At(pixels, {300 - 140, -600}), Color(1, 1, 0), "masked child near the edge");
        ExpectColor(At(pixels, {300 - 145, -600 - 145}), black, "masked child cut at the corner");
        ExpectColor(At(pixels, {300 + 180, -600}), black, "masked child cut outside");
        ExpectColor(At(pixels, {0, 600}), Color(1, 0, 1), "turned shape in its mask");
        ExpectColor(At(pixels, {0, 600 + 110}), black, "turned shape cut by its mask");
        ExpectColor(At(pixels, {74, 600 + 74}), black, "mask corner beyond the turned shape");
        ExpectColor(At(pixels, {0, 600 - 60}), Color(1, 0.5f, 0), "oval corners in the mask");
        ExpectColor(At(pixels, {0, 600 - 95}), black, "the oval's mask cuts the turned shape too");

        // The label: plenty of white glyph pixels in its box, none far above it.
        int lit = 0;
        for (int y = static_cast<int>(Pixel({0, 300}).y); y < static_cast<int>(Pixel({0, 100}).y); ++y)
            for (int x = static_cast<int>(Pixel({-500, 0}).x); x < static_cast<int>(Pixel({500, 0}).x); ++x)
                if (pixels.At(x, y).r > 0.6f && pixels.At(x, y).b > 0.6f) ++lit;
        EXPECT_GT(lit, 2000) << "text pixels";
        ExpectColor(At(pixels, {0, 400}), black, "above the label");
    }

    // VK_SCREENSHOT_DIR=folder keeps the frames for a look by eye.
    static void KeepForLooking(const std::filesystem::path& shot) {
        if (const char* dir = std::getenv("VK_SCREENSHOT_DIR"))
            std::filesystem::copy_file(shot, std::filesystem::path(dir) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    Testing::TempFolder assets;
    std::unique_ptr<Resources> resources;
    SdlPlatform platform;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(OffscreenRenderTest, HeadlessFrameShowsTheScene) {
    // Headless needs no display at all.
    const char* display = std::getenv("DISPLAY");
    std::optional<std::string> savedDisplay = display ? std::optional<std::string>(display) : std::nullopt;
    unsetenv("DISPLAY");
    std::string error;
    bool opened = Open(true, &error);
    if (savedDisplay) setenv("DISPLAY", savedDisplay->c_str(), 1);
    ASSERT_TRUE(opened) << error;
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(platform.WindowSize(), Vec2(kWidth, kHeight));

    BuildScene();
    platform.PumpEvents(*runtime);
    Step();

    PixelBuffer pixels;
    ASSERT_TRUE(platform.ReadPixels(pixels));
    CheckScene(pixels);
    EXPECT_EQ(renderer->GetStats().maskPasses, 1);

    std::filesystem::path shot = assets / "frame.png";
    ASSERT_TRUE(platform.SaveScreenshot(shot.string()));
    auto size = Image::ReadPictureSize(shot);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, Vec2(kWidth, kHeight));
    KeepForLooking(shot);

    // Reopened, the same renderer must rebuild its pictures and text for the new SDL renderer
    // rather than reuse textures that went with the old one.
    platform.Close();
    ASSERT_TRUE(Open(true, &error)) << error;
    Step();
    PixelBuffer again;
    ASSERT_TRUE(platform.ReadPixels(again));
    CheckScene(again);
}

// The same scene through a window on the accelerated renderer, when the machine has one
// (the offscreen video driver with a GL implementation is enough).
TEST_F(OffscreenRenderTest, WindowedFrameMatches) {
#if defined(__SANITIZE_ADDRESS__)
    // The offscreen window goes through the system's GL driver, whose own allocations the leak
    // checker reports; the headless path above covers our code under the sanitizers.
    GTEST_SKIP() << "the GL driver is not leak-clean";
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::optional<std::string> savedDriver = driver ? std::optional<std::string>(driver) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    bool opened = Open(false, &error);
    if (savedDriver)
        setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (!opened) GTEST_SKIP() << "no offscreen window here: " << error;

    BuildScene();
    platform.PumpEvents(*runtime);
    EXPECT_EQ(runtime->GetCamera().ScreenSize(), Vec2(kWidth, kHeight));
    Step();
    PixelBuffer pixels;
    ASSERT_TRUE(platform.ReadPixels(pixels));
    CheckScene(pixels);
    // An accelerated renderer composites masks on the GPU; only software falls back to the CPU.
    if (platform.RendererName() != "software") {
        EXPECT_TRUE(renderer->GetStats().gpuMasks);
    }
    EXPECT_EQ(renderer->GetStats().maskPasses, 1);
    std::filesystem::path shot = assets / "window.png";
    EXPECT_TRUE(platform.SaveScreenshot(shot.string()));
    KeepForLooking(shot);
    platform.Present();
}

// A software frame buffer redraws only what changed: frame after frame of moving, fading,
// rotating, masked and retyped things, the screen must be what a full redraw would draw.
TEST_F(OffscreenRenderTest, RedrawingOnlyWhatChangedGivesTheFullFrame) {
    std::string error;
    ASSERT_TRUE(Open(true, &error)) << error;
    BuildScene();
    Node* mover = Box(Scene(), "Mover", {-400, 0}, {120, 120});
    mover->AddComponent<Image>("Sprites/Badge");
    Node* spinner = Box(Scene(), "Spinner", {200, -200}, {160, 60});
    spinner->AddComponent<Image>()->color = Color(1, 0.5f, 0, 0.7f);
    auto* counter = Box(Scene(), "Counter", {0, 800}, {600, 120})->AddComponent<Text>("0", 70.0f, FontStyle::Bold);
    Node* window = Scene()->FindDeep("Window");
    ASSERT_NE(window, nullptr);
    Node* inside = window->FindDeep("Inside");
    ASSERT_NE(inside, nullptr);
    auto* faded = Scene()->FindDeep("Faded")->GetComponent<FadeGroup>();
    Node* turned = Scene()->FindDeep("Turned");
    ASSERT_NE(turned, nullptr);
    auto* stretched = Scene()->FindDeep("Stretched")->GetComponent<Image>();
    // A dim over the whole canvas fading in and out, with things moving under and over it.
    auto* dim = Box(Scene(), "Dim", {0, 0}, {1080, 1920})->AddComponent<Image>();
    Node* over = Box(Scene(), "Over", {0, 300}, {200, 100});
    over->AddComponent<Image>()->color = Color(0.2f, 0.9f, 0.4f, 0.8f);
    // Under the dim for the first half only: something only SDL can draw, which cannot go into
    // the layer kept under the dim.
    Node* oval = Scene()->FindDeep("Oval");
    ASSERT_NE(oval, nullptr);
    oval->SetActive(false);
    int overBackdrop = 0;

    PixelBuffer incremental, full;
    for (int frame = 1; frame <= 40; ++frame) {
        mover->anchoredPosition = {-400.0f + 20.0f * static_cast<float>(frame), 40.0f * std::sin(0.3f * frame)};
        spinner->localRotation = 9.0f * static_cast<float>(frame);
        if (frame % 3 == 0) counter->text = std::to_string(frame * 7);
        inside->anchoredPosition = {static_cast<float>(frame % 10) * 12.0f - 60.0f, 0};
        faded->alpha = 0.2f + 0.02f * static_cast<float>(frame);
        turned->localRotation = 30.0f + 7.0f * static_cast<float>(frame);
        stretched->color = Color(1, 1, 1, 1.0f - 0.015f * static_cast<float>(frame));
        dim->color = Color(0, 0, 0.1f, 0.3f + 0.25f * std::sin(0.4f * static_cast<float>(frame)));
        over->anchoredPosition = {0, 300.0f + 10.0f * static_cast<float>(frame % 7)};
        if (frame == 25) mover->SetActive(false);  // gone: its last place must be cleared
        if (frame == 21) oval->SetActive(true);
        platform.PumpEvents(*runtime);
        Step();
        overBackdrop += renderer->GetStats().overBackdrop;
        ASSERT_TRUE(platform.ReadPixels(incremental));
        if (frame % 5 != 0) continue;
        renderer->Invalidate();
        renderer->Render(runtime->LastDrawList(), runtime->GetCamera());
        ASSERT_TRUE(platform.ReadPixels(full));
        ASSERT_EQ(incremental.argb.size(), full.argb.size());
        size_t differ = 0;
        for (size_t i = 0; i < full.argb.size(); ++i) differ += incremental.argb[i] != full.argb[i];
        EXPECT_EQ(differ, 0u) << "frame " << frame;
    }
    EXPECT_GT(overBackdrop, 10) << "frames drawn over the layer kept under the dim";
}

// A picture seen for the first time is rasterised in the background: one fading in may show
// a few frames late, but an opaque one is there in its first frame.
TEST_F(OffscreenRenderTest, APictureFadingInShowsWhenItsRasterIsReadyAnOpaqueOneAtOnce) {
    std::string error;
    ASSERT_TRUE(Open(true, &error)) << error;
    runtime->SetClearColor(Color::Black());
    Box(Scene(), "Solid", {-300, 0}, {180, 180})->AddComponent<Image>("Sprites/Badge");
    Box(Scene(), "Fading", {300, 0}, {260, 260})->AddComponent<Image>("Sprites/Badge")->color = Color(1, 1, 1, 0.5f);
    platform.PumpEvents(*runtime);
    Step();
    PixelBuffer pixels;
    ASSERT_TRUE(platform.ReadPixels(pixels));
    ExpectColor(At(pixels, {-300, 0}), Color::Hex(0x00C040), "opaque picture, first frame");

    const Color halfBadge = Color::Hex(0x00C040) * Color(0.5f, 0.5f, 0.5f, 1);
    bool shown = false;
    for (int frame = 0; frame < 2000 && !shown; ++frame) {
        Step();
        ASSERT_TRUE(platform.ReadPixels(pixels));
        const Color c = At(pixels, {300, 0});
        shown = std::fabs(c.g - halfBadge.g) < 0.03f && std::fabs(c.b - halfBadge.b) < 0.03f;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(shown) << "the fading picture never appeared";
    ExpectColor(At(pixels, {-300, 0}), Color::Hex(0x00C040), "opaque picture, later");
}

// New labels fading in are set in the background and show a few frames later; an opaque label
// is there at once.
TEST_F(OffscreenRenderTest, NewFadingLabelsShowOnceSetInTheBackgroundAnOpaqueOneAtOnce) {
    std::string error;
    ASSERT_TRUE(Open(true, &error)) << error;
    runtime->SetClearColor(Color::Black());
    auto* solid = Box(Scene(), "Solid", {0, 800}, {1000, 120})->AddComponent<Text>("HEMEN", 80.0f, FontStyle::Bold);
    solid->color = Color::White();
    const char* words[] = {"BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI"};
    for (int i = 0; i < 6; ++i) {
        Node* n = Box(Scene(), words[i], {0, 500.0f - 220.0f * static_cast<float>(i)}, {1000, 120});
        n->AddComponent<Text>(words[i], 80.0f, FontStyle::Bold)->color = Color(1, 1, 1, 0.8f);
    }
    auto lit = [&](const PixelBuffer& pixels, float canvasY) {
        int count = 0;
        for (int y = static_cast<int>(Pixel({0, canvasY + 50}).y); y < static_cast<int>(Pixel({0, canvasY - 50}).y);
             ++y)
            for (int x = static_cast<int>(Pixel({-500, 0}).x); x < static_cast<int>(Pixel({500, 0}).x); ++x)
                count += pixels.At(x, y).r > 0.4f;
        return count;
    };
    platform.PumpEvents(*runtime);
    PixelBuffer pixels;
    Step();
    ASSERT_TRUE(platform.ReadPixels(pixels));
    EXPECT_GT(lit(pixels, 800), 200) << "the opaque label, first frame";
    auto allShown = [&] {
        for (int i = 0; i < 6; ++i)
            if (lit(pixels, 500.0f - 220.0f * static_cast<float>(i)) <= 100) return false;
        return true;
    };
    bool shown = false;
    for (int frame = 0; frame < 2000 && !shown; ++frame) {
        Step();
        ASSERT_TRUE(platform.ReadPixels(pixels));
        shown = allShown();
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 6; ++i) EXPECT_GT(lit(pixels, 500.0f - 220.0f * static_cast<float>(i)), 100) << words[i];
    EXPECT_GT(lit(pixels, 800), 200) << "the opaque label, later";
}

}  // namespace
