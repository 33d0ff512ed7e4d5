// The renderer's picture cache: stand-ins while a size keeps changing, and SDL textures made
// only when something is drawn through SDL.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/sdl/SdlTextureCache.h"
#include "tests/engine/storage/TempFolder.h"

namespace {

using namespace Engine;

// Green on the left half, blue on the right.
constexpr const char* kHalves =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
    R"(<rect x="0" y="0" width="20" height="20" fill="#00ff00"/><rect x="20" y="0" width="20" height="20" )"
    R"(fill="#0000ff"/></svg>)";

class SdlTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(folder / "halves.svg") << kHalves;
        source.valid = true;
        source.svg = true;
        source.file = folder / "halves.svg";
        source.nativeSize = {40, 20};
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        cache.Drop(true);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    // One frame asking for the picture at a size.
    const SdlTexture* Frame(float w, float h) {
        cache.BeginFrame(renderer, nullptr, ++frame);
        cache.ClearStandInFlag();
        const SdlTexture* t = cache.Sprite("halves", source, w, h);
        standIn = cache.UsedStandIn();
        cache.EndFrame();
        return t;
    }

    Testing::TempFolder folder;
    SpriteSource source;
    SdlTextureCache cache;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    uint64_t frame = 0;
    bool standIn = false;
};

TEST_F(SdlTextureCacheTest, ASizeThatKeepsChangingIsStoodInForThenGetsItsOwnRaster) {
    struct Step {
        const char* what;
        float w, h;
    } steps[] = {
        {"in its own proportions", 30, 15},
        {"stretched", 33, 22},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const SdlTexture* first = Frame(s.w, s.h);
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(standIn) << "nothing to stand in for the first raster of a picture";
        // Growing a pixel a frame: every frame is drawn with a raster already there.
        for (int grow = 1; grow <= 4; ++grow) {
            const SdlTexture* t = Frame(s.w + grow, s.h + grow);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(standIn) << grow;
        }
        // Held at one size, its own raster comes from the background and is used.
        const int wantW = static_cast<int>(s.w) + 4;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const SdlTexture* t = nullptr;
        do {
            t = Frame(s.w + 4, s.h + 4);
            if (t && t->w == wantW && !standIn) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < limit);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->w, wantW);
        EXPECT_FALSE(standIn);
        cache.Drop(true);
    }
}

TEST_F(SdlTextureCacheTest, PicturesKeptForTheCpuGetAnSdlTextureOnlyWhenAskedAndItDrawsTheSame) {
    cache.SetKeepPixels(true);
    const SdlTexture* t = Frame(40, 20);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->HasPicture());
    EXPECT_EQ(t->texture, nullptr) << "drawn from its pixels, no SDL copy made";
    cache.BeginFrame(renderer, nullptr, ++frame);
    SDL_Texture* texture = cache.Texture(*t);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.Texture(*t), texture) << "made once";
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect at{0, 0, 40, 20};
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    SDL_RenderFlush(renderer);
    cache.EndFrame();
    const auto* px = static_cast<const uint32_t*>(target->pixels);
    const int stride = target->pitch / 4;
    EXPECT_EQ(px[5 * stride + 5] & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(px[5 * stride + 35] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(px[30 * stride + 5] & 0xFFFFFFu, 0u) << "nothing drawn outside it";
}

}  // namespace
