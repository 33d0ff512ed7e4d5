/*
 * Checks that a font library which has been through many sizes draws text exactly like a new one
 * asked for a single size. Render copies each surface into a plain Raster, so that two results can
 * be compared pixel by pixel.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/sdl/SdlFonts.h"

using namespace Engine;

namespace {

struct Raster {
    int w = 0, h = 0, baseline = 0;
    std::vector<uint32_t> pixels;
};

Raster Render(SdlFontLibrary& fonts, const char* text, int size) {
    Raster out;
    SDL_Surface* s = fonts.RenderRun(text, FontStyle::Bold, size, &out.baseline);
    // A failed run stays an empty Raster with width 0.
    if (!s) return out;
    out.w = s->w;
    out.h = s->h;
    out.pixels.resize(static_cast<size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    // Copied row by row because pitch may exceed w * 4; padding bytes would upset the comparison.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * s->w,
                    static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

// Growing text asks for a new size every frame; the faces moved between sizes must draw exactly
// what a face opened at that size draws.
TEST(SdlFontsTest, TextThroughManySizesMatchesTextAtOneSize) {
    ASSERT_EQ(TTF_Init(), 0);
    {
        // This block destroys the libraries before TTF_Quit runs.
        SdlFontLibrary growing;
        if (!growing.HasFonts()) GTEST_SKIP() << "no font files on this machine";
        for (int size = 12; size <= 60; ++size) Render(growing, "ÇAĞRI İyi", size);
        // Jumps down and up after ending at 60.
        for (int size : {17, 33, 60, 12}) {
            SCOPED_TRACE(size);
            SdlFontLibrary fresh;
            const Raster a = Render(growing, "ÇAĞRI İyi", size);
            const Raster b = Render(fresh, "ÇAĞRI İyi", size);
            // Two failed renders would compare equal, so demand real output first.
            ASSERT_GT(a.w, 0);
            EXPECT_EQ(a.w, b.w);
            EXPECT_EQ(a.h, b.h);
            EXPECT_EQ(a.baseline, b.baseline);
            EXPECT_TRUE(a.pixels == b.pixels);
        }
    }
    TTF_Quit();
}

}  // namespace
